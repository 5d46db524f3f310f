/*
 * Lays out the question card and computes the row's height from one shared measurement, so the two
 * agree. measure takes a question and a width, sizes the picture, the text beside it and each
 * non-blank option, and returns a Metrics record. cellHeight uses only its height. layOut, run
 * after reloadCellContent and on every resize, uses the record to place the card, text, picture
 * and option labels. The question is held weakly: once it is released, layOut only repositions the
 * card.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentHeaderQuestionTableViewCell.h"

#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionOptionIndex.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The card's inset from the cell's edges on every side.
constexpr qreal kCardMargin = 10;
// The padding inside the card around the text, picture and options.
constexpr qreal kPadding = 12;
// The gap between the question's text and the picture to its right.
constexpr qreal kImageGap = 8;

QFont contentFont() {
    return QKFontExtensions::font_SystemSemiBold(15);
}

// One line of it fits an option's 17 points.
QFont optionFont() {
    return QKFontExtensions::font_SystemRegular(12);
}

// Blank means missing or made only of spaces; tabs and newlines still count as text.
bool hasText(const std::optional<QString>& text) {
    return text && !QString(*text).remove(QLatin1Char(' ')).isEmpty();
}

// Gives text such as "2- Paris" for option 2, or nullopt for a blank option, which then gets no
// text and no height.
std::optional<QString> optionText(const QRVQuestion& question, int number) {
    const std::optional<QString> text = question.option(static_cast<QRVQuestionOptionIndex>(number));
    if (!hasText(text))
        return std::nullopt;
    return QString::number(number) + QStringLiteral("- ") + *text;
}

// Measures with a throwaway label allowed any number of lines, rounding up so fractional heights
// never clip the text.
qreal textHeight(const QFont& font, const QString& text, qreal width) {
    platform::ui::Label measuring;
    measuring.setFont(font);
    measuring.setNumberOfLines(0);
    return std::ceil(QKLabelExtensions::sizeWithText(&measuring, text, width).height());
}

// 100 points on a phone, 200 on other devices.
qreal imageWidth() {
    return QKDeviceExtensions::isIphone() ? QRVQuestionCommentHeaderQuestionTableViewCell::kImageWidthPhone
                                          : QRVQuestionCommentHeaderQuestionTableViewCell::kImageWidthOther;
}

} // namespace

// Where the parts of the card go, measured once for both the height and the layout.
struct QRVQuestionCommentHeaderQuestionTableViewCell::Metrics {
    qreal pictureWidth = 0;
    qreal pictureHeight = 0;
    qreal textWidth = 0;
    qreal optionWidth = 0;
    qreal contentHeight = 0;
    // How much taller the text and the picture beside it are than one line.
    qreal topExtra = 0;
    std::array<qreal, 4> optionHeights{}; // 0 for an option not shown
    qreal height = 0;
};

QRVQuestionCommentHeaderQuestionTableViewCell::Metrics
QRVQuestionCommentHeaderQuestionTableViewCell::measure(const QRVQuestion& question, qreal screenWidth) {
    Metrics m;
    // The card is the width less 10 on each side, never below 0.
    const qreal cardWidth = std::max<qreal>(0, screenWidth - 2 * kCardMargin);
    if (question.isHaveImage) {
        m.pictureWidth = imageWidth();
        // The picture keeps its aspect ratio but is never taller than it is wide. At 100 wide, a
        // 400×300 image gives ceil(75) = 75, and a 300×600 image gives 200, capped to 100. Without
        // both dimensions the height stays 0.
        if (question.imageWidth > 0 && question.imageHeight > 0)
            m.pictureHeight =
                std::min(m.pictureWidth, std::ceil(m.pictureWidth * qreal(question.imageHeight) /
                                                   qreal(question.imageWidth)));
    }
    // Options span the card less 12 on each side: a 375-wide screen gives a 355 card and 331 for
    // the options.
    m.optionWidth = std::max<qreal>(0, cardWidth - 2 * kPadding);
    // The text loses the picture and its gap: 331 − (100 + 8) = 223.
    m.textWidth = std::max<qreal>(0, m.optionWidth - (m.pictureWidth > 0 ? m.pictureWidth + kImageGap : 0));
    // A one-line question fits the fixed part; a longer text or a taller picture adds what it needs.
    const qreal lineHeight = textHeight(contentFont(), QStringLiteral("Ag"), m.textWidth);
    m.contentHeight = textHeight(contentFont(), question.content, m.textWidth);
    // Suppose a line measures 18, the text 36 and the picture 75; topExtra is then 75 − 18 = 57.
    m.topExtra = std::max({lineHeight, m.contentHeight, m.pictureHeight}) - lineHeight;
    // With those numbers, 53 + 57 + 14 = 124 before any option is added.
    m.height = kHeightAboveOptions + m.topExtra + kHeightBelowOptions;
    for (int number = 1; number <= 4; ++number) {
        if (const std::optional<QString> text = optionText(question, number)) {
            // Each shown option takes at least 17 points, or its measured height if the text
            // wraps.
            m.optionHeights[size_t(number - 1)] =
                std::max(kOptionHeight, textHeight(optionFont(), *text, m.optionWidth));
            m.height += m.optionHeights[size_t(number - 1)];
        }
    }
    return m;
}

QRVQuestionCommentHeaderQuestionTableViewCell::QRVQuestionCommentHeaderQuestionTableViewCell() {
    // Tapping the card shows no selection highlight.
    setSelectionStyle(SelectionStyle::None);
    viewRoundedCornerContainer = new QWidget(contentView());
    viewRoundedCornerContainer->setObjectName(QStringLiteral("viewRoundedCornerContainer"));
    platform::ui::setBackgroundColor(viewRoundedCornerContainer, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(viewRoundedCornerContainer, 8);

    lblContent = new platform::ui::Label(viewRoundedCornerContainer);
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(contentFont());
    lblContent->setNumberOfLines(0);
    lblContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblContent->setTextColor(QKColorExtensions::qk_label());

    imgImage = new QRVLearningImageView(viewRoundedCornerContainer);
    imgImage->setObjectName(QStringLiteral("imgImage"));
    // The width constraint starts at 0; reloadCellContent sets it per question, and layOut reads
    // it back as the picture's width.
    constraintImageWidth = QKLayoutConstraint::width(imgImage, 0);

    int number = 1;
    // Creates the four option labels, named lblOption1 to lblOption4.
    for (platform::ui::Label*& label : m_optionLabels) {
        label = new platform::ui::Label(viewRoundedCornerContainer);
        label->setObjectName(QStringLiteral("lblOption%1").arg(number++));
        label->setFont(optionFont());
        label->setNumberOfLines(0);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setTextColor(QKColorExtensions::qk_label());
    }
    // The public option outlets point at the same labels that m_optionLabels holds.
    lblOption1 = m_optionLabels[0];
    lblOption2 = m_optionLabels[1];
    lblOption3 = m_optionLabels[2];
    lblOption4 = m_optionLabels[3];
}

QRVQuestionCommentHeaderQuestionTableViewCell::~QRVQuestionCommentHeaderQuestionTableViewCell() = default;

void QRVQuestionCommentHeaderQuestionTableViewCell::reloadCellContent() {
    // A released question leaves every label as it was.
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;
    lblContent->setText(q->content);
    if (q->isHaveImage) {
        imgImage->show();
        constraintImageWidth->setConstant(imageWidth());
        // Without bytes the view keeps the picture it had.
        if (const std::optional<QByteArray> data = q->imageData())
            imgImage->setImage(platform::ui::Image::fromData(*data));
    } else {
        imgImage->hide();
        constraintImageWidth->setConstant(0);
    }
    // All four labels are cleared before refilling, so a blank option shows no text left over from
    // an earlier question.
    for (platform::ui::Label* label : m_optionLabels)
        label->setText(QString());
    for (int number = 1; number <= 4; ++number)
        if (const std::optional<QString> text = optionText(*q, number))
            m_optionLabels[size_t(number - 1)]->setText(*text);
    // Text and picture width are now set, so the geometry is recomputed.
    layOut();
}

qreal QRVQuestionCommentHeaderQuestionTableViewCell::cellHeight(const std::any& modelData) {
    // Only a non-null std::shared_ptr<QRVQuestion> gives a height; any other content, or a null
    // pointer, gives 0.
    if (const auto* q = std::any_cast<std::shared_ptr<QRVQuestion>>(&modelData); q && *q)
        return cellHeight(**q, QKDeviceExtensions::screenSize().width());
    return 0;
}

qreal QRVQuestionCommentHeaderQuestionTableViewCell::cellHeight(const QRVQuestion& question,
                                                                qreal screenWidth) {
    return measure(question, screenWidth).height;
}

void QRVQuestionCommentHeaderQuestionTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    layOut();
}

void QRVQuestionCommentHeaderQuestionTableViewCell::layOut() {
    const int w = contentView()->width();
    const int h = contentView()->height();
    const int margin = int(kCardMargin);
    // The card sits 10 points in from every edge of the content view, never with a negative size.
    viewRoundedCornerContainer->setGeometry(margin, margin, std::max(0, w - 2 * margin),
                                            std::max(0, h - 2 * margin));
    const std::shared_ptr<QRVQuestion> q = question();
    if (!q)
        return;
    // measure subtracts the card margins itself, so passing the cell's width matches cellHeight
    // whenever the cell is as wide as the screen.
    const Metrics m = measure(*q, w);
    const int pad = int(kPadding);
    lblContent->setGeometry(pad, pad, int(m.textWidth), int(m.contentHeight));
    const int pictureWidth = int(constraintImageWidth->constant());
    // The picture is right-aligned within the option width; at 331 and 100 it starts at x 12 + 331
    // − 100 = 243. A question without a picture gets width 0.
    imgImage->setGeometry(pad + int(m.optionWidth) - pictureWidth, pad, pictureWidth, int(m.pictureHeight));
    // The options start where a one-line question's would, pushed down by a taller top.
    qreal y = kHeightAboveOptions - kCardMargin + m.topExtra;
    // Blank options get height 0 and collapse, so the next option starts at the same y.
    for (size_t i = 0; i < m_optionLabels.size(); ++i) {
        m_optionLabels[i]->setGeometry(pad, int(y), int(m.optionWidth), int(m.optionHeights[i]));
        y += m.optionHeights[i];
    }
}
