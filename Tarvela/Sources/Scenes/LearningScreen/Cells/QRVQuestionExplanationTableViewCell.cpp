/*
 * Builds and fills the row shown under a judged question: a rounded card with a status icon, a
 * verdict line, the right-answer line and the wrapped explanation. setModel keeps the question
 * weakly and calls reloadCellContent, which sets the texts and the icon from resultState and then
 * lays the card out. layOut runs again on every resize. The static cellHeight measures the same
 * explanation text at the screen width less kExplanationWidthInset (54 = 2 * kCardMargin + 2 *
 * kTextLeft) and adds kFixedHeight, so the table can size the row before any cell exists.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionExplanationTableViewCell.h"

#include "Common/QRVColor.h"
#include "Common/QRVInterfaceConstants.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <cmath>
#include <optional>

namespace {

// Card inside the row, and the lines on the card.
constexpr int kCardMargin = 10;
// Inset of the icon and verdict line from the card's top-left corner.
constexpr int kPadding = 12;
// Side of the status icon; also the height of the verdict line beside it.
constexpr int kStatusSide = 22;
constexpr int kTextLeft = 17; // card width less twice this is the explanation width
// Vertical offsets inside the card, not inside the row.
constexpr int kAnswerTop = 42;
constexpr int kExplanationTop = 70;

// Gives no text when the explanation is empty or holds only spaces; only ' ' is stripped, so a tab
// or newline still counts as text. The copy is needed because remove changes the string in place.
std::optional<platform::AttributedText> explanationText(const QString& explain) {
    if (QString(explain).remove(QLatin1Char(' ')).isEmpty())
        return std::nullopt;
    return QKStringExtensions::attributedText(explain, QRVInterfaceConstants::optionTextFont(), Qt::AlignLeft,
                                              0.3);
}

} // namespace

// Rows of this kind never show a selection highlight.
QRVQuestionExplanationTableViewCell::QRVQuestionExplanationTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    // Parented to the content view and its labels to the card, so Qt deletes them with the cell,
    // and their geometry in layOut is relative to the card.
    viewBackground = new QWidget(contentView());
    // A card that stands out from the page in both looks.
    platform::ui::setBackgroundColor(viewBackground, QKColorExtensions::qk_backgroundSecondary());
    // What the nib's awakeFromNib does.
    QKViewExtensions::makeRoundCorner(viewBackground, 8);
    imgStatus = new QRVLearningImageView(viewBackground);
    lblResult = new platform::ui::Label(viewBackground);
    lblResult->setFont(platform::ui::Font::system(16, platform::ui::Font::Weight::Bold));
    lblAnswerInfo = new platform::ui::Label(viewBackground);
    lblAnswerInfo->setFont(platform::ui::Font::system(15, platform::ui::Font::Weight::Semibold));
    lblExplanation = new platform::ui::Label(viewBackground);
    // Zero lines lets the explanation wrap over as many lines as it needs.
    lblExplanation->setNumberOfLines(0);
    lblExplanation->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    for (platform::ui::Label* label : {lblResult, lblAnswerInfo, lblExplanation})
        label->setTextColor(QKColorExtensions::qk_label());
}

// The subviews are freed through their Qt parents, so nothing is deleted here.
QRVQuestionExplanationTableViewCell::~QRVQuestionExplanationTableViewCell() = default;

// Null when the question has been freed or is not also a kit model.
std::shared_ptr<QKModelableProtocol> QRVQuestionExplanationTableViewCell::model() const {
    return std::dynamic_pointer_cast<QKModelableProtocol>(question());
}

// The question is held weakly, so the caller must keep it alive. A non-question object leaves it
// null, and reloadCellContent then returns early, leaving the old texts on screen.
void QRVQuestionExplanationTableViewCell::setModel(const std::shared_ptr<QKModelableProtocol>& object) {
    _question = std::dynamic_pointer_cast<QRVQuestion>(object);
    reloadCellContent();
}

// Both failing states share the "SAI" verdict; the chosen number comes only from the first
// selected option. For example, a selection of {3} gives the verdict followed by the sentence
// ending in "số 3.".
QString QRVQuestionExplanationTableViewCell::resultText(const QRVQuestion& question) {
    switch (question.resultState) {
    case QRVQuestion::ResultState::missingCorrectOptions:
    case QRVQuestion::ResultState::fail: {
        QString text = QStringLiteral("SAI");
        if (!question.currentSelectedOption.isEmpty())
            text += QStringLiteral(". Bạn đã chọn đáp án số %1.")
                        .arg(int(question.currentSelectedOption.first()));
        return text;
    }
    case QRVQuestion::ResultState::correct:
        return QStringLiteral("ĐÚNG");
    case QRVQuestion::ResultState::userNotPick:
        return QStringLiteral("CHƯA CHỌN ĐÁP ÁN");
    }
    // Reached only for a value outside the enum; it yields an empty verdict.
    return {};
}

// Does nothing once the question is gone, so nothing is cleared either.
void QRVQuestionExplanationTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;
    lblResult->setText(resultText(*q));
    switch (q->resultState) {
    case QRVQuestion::ResultState::missingCorrectOptions:
    case QRVQuestion::ResultState::fail:
        imgStatus->setImageNamed(QStringLiteral("icon_option_rect_cross"));
        imgStatus->setTintColor(QRVColor::appRed());
        break;
    case QRVQuestion::ResultState::correct:
        imgStatus->setImageNamed(QStringLiteral("icon_option_rect_check"));
        imgStatus->setTintColor(QRVColor::appGreen());
        break;
    case QRVQuestion::ResultState::userNotPick:
        imgStatus->setImageNamed(QStringLiteral("icon_option_rect_not_pick"));
        imgStatus->setTintColor(QRVColor::appYellow());
        break;
    }
    // The first entry of answerList is the right answer shown. With an empty list the number is
    // left blank in the sentence.
    const QString right = q->answerList.isEmpty() ? QString() : QString::number(q->answerList.first());
    lblAnswerInfo->setText(QStringLiteral("Đáp án đúng: số %1. Giải thích đáp án:").arg(right));
    lblExplanation->setAttributedText(explanationText(q->answerExplain));
    // Must come after the texts are set, because layOut sizes the explanation from its current
    // text.
    layOut();
}

// Only a non-null std::shared_ptr<QRVQuestion> counts; any other type or a null pointer gives 0.
// The width is the screen's, not the table's.
qreal QRVQuestionExplanationTableViewCell::cellHeight(const std::any& modelData) {
    if (const auto* q = std::any_cast<std::shared_ptr<QRVQuestion>>(&modelData); q && *q)
        return cellHeight(**q, QKDeviceExtensions::screenSize().width());
    return 0;
}

qreal QRVQuestionExplanationTableViewCell::cellHeight(const QRVQuestion& question, qreal screenWidth) {
    // A throwaway label with the same wrapping as lblExplanation, so the measured height matches
    // what layOut will give it.
    platform::ui::Label measuring;
    measuring.setNumberOfLines(0);
    const qreal text = QKLabelExtensions::sizeWithText(&measuring, explanationText(question.answerExplain),
                                                       screenWidth - kExplanationWidthInset)
                           .height();
    return text + kFixedHeight;
}

void QRVQuestionExplanationTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    layOut();
}

// The sizes are clamped at 0 so that a row narrower than its margins gives empty frames rather
// than negative ones. For a 375-wide row, cardW is 355 and textW is 321, which is 375 less 54, the
// width cellHeight measured with. The verdict line starts at 44, after the icon and a 10-point
// gap.
void QRVQuestionExplanationTableViewCell::layOut() {
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int cardW = std::max(0, w - 2 * kCardMargin);
    viewBackground->setGeometry(kCardMargin, kCardMargin, cardW, std::max(0, h - 2 * kCardMargin));
    imgStatus->setGeometry(kPadding, kPadding, kStatusSide, kStatusSide);
    const int resultLeft = kPadding + kStatusSide + 10;
    lblResult->setGeometry(resultLeft, kPadding, std::max(0, cardW - resultLeft - kPadding), kStatusSide);
    const int textW = std::max(0, cardW - 2 * kTextLeft);
    lblAnswerInfo->setGeometry(kTextLeft, kAnswerTop, textW, 22);
    // Rounded up so that a fractional height does not clip the last line. The explanation's height
    // comes from its own text, while the card's height follows the row.
    const int textH = int(std::ceil(lblExplanation->sizeThatFits(textW).height()));
    lblExplanation->setGeometry(kTextLeft, kExplanationTop, textW, textH);
}
