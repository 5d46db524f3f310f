/*
 * Builds and fills one row of the exam result list. The constructor lays out a result mark, a
 * column with the number and text labels, and a picture thumbnail. setQuestion keeps the question
 * weakly and calls reloadCellContent, which sets the text, the picture and the mark.
 * reloadCellContent never touches lblQuestionNum; the result screen writes that label after
 * setQuestion. The thumbnail's width constraint is 66 when the question has a picture and 0 when
 * it has none, so rows without pictures give that width to the text.
 */
#include "Scenes/Exam/QRVExamResultQuestionV2TableViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
// Thumbnail width used only when the question has a picture; otherwise the width constraint is set
// to 0.
constexpr qreal kImageWidth = 66;
}

QRVExamResultQuestionV2TableViewCell::QRVExamResultQuestionV2TableViewCell(Style style,
                                                                           const QString& reuseIdentifier,
                                                                           QWidget* parent)
    : QRVTableViewCell(style, reuseIdentifier, parent) {
    auto* row = new QHBoxLayout(contentView());
    // With these 6-point margins, the 50-high thumbnail takes 62 of the 70 points that cellHeight
    // gives the row.
    row->setContentsMargins(16, 6, 16, 6);
    row->setSpacing(12);

    m_imgResult = new QRVLearningImageView(contentView());
    m_imgResult->setObjectName(QStringLiteral("imgResult"));
    m_imgResult->setFixedSize(22, 22);
    row->addWidget(m_imgResult, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_lblQuestionNum = new platform::ui::Label(contentView());
    m_lblQuestionNum->setObjectName(QStringLiteral("lblQuestionNum"));
    m_lblQuestionNum->setFont(QKFontExtensions::font_SystemSemiBold(15));
    m_lblQuestionNum->setTextColor(QKColorExtensions::qk_label());
    texts->addWidget(m_lblQuestionNum);
    m_lblQuestionContent = new platform::ui::Label(contentView());
    m_lblQuestionContent->setObjectName(QStringLiteral("lblQuestionContent"));
    m_lblQuestionContent->setFont(QKFontExtensions::font_SystemRegular(13));
    m_lblQuestionContent->setTextColor(QKColorExtensions::qk_labelSecondary());
    m_lblQuestionContent->setNumberOfLines(2);
    texts->addWidget(m_lblQuestionContent);
    // Keeps the two labels at the top of the column when the row is taller than their text.
    texts->addStretch(1);
    // Stretch factor 1 gives the text column all the width the mark and the thumbnail leave free.
    row->addLayout(texts, 1);

    m_imgQuestionImage = new QRVLearningImageView(contentView());
    m_imgQuestionImage->setObjectName(QStringLiteral("imgQuestionImage"));
    m_imgQuestionImage->setFixedHeight(50);
    // Starts at 0; reloadCellContent sets the real width for each question.
    m_constraintImageWidth = QKLayoutConstraint::width(m_imgQuestionImage, 0);
    row->addWidget(m_imgQuestionImage, 0, Qt::AlignVCenter);
}

QRVExamResultQuestionV2TableViewCell::~QRVExamResultQuestionV2TableViewCell() = default;

void QRVExamResultQuestionV2TableViewCell::setQuestion(const std::shared_ptr<QRVQuestion>& question) {
    m_question = question;
    reloadCellContent();
}

void QRVExamResultQuestionV2TableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVQuestion> question = m_question.lock();
    // If the question has already been released, the row keeps whatever it showed before.
    if (!question)
        return;
    m_lblQuestionContent->setText(question->content);

    // Stays null when there is no picture or no image data, so a reused cell does not keep the
    // previous question's picture.
    QPixmap picture;
    if (question->isHaveImage) {
        if (const std::optional<QByteArray> data = question->imageData())
            picture = platform::ui::Image::fromData(*data);
    }
    m_imgQuestionImage->setImage(picture);
    // Hiding the view and zeroing its width go together; hiding alone would still reserve the 66
    // points.
    m_imgQuestionImage->setHidden(!question->isHaveImage);
    m_constraintImageWidth->setConstant(question->isHaveImage ? kImageWidth : 0);

    using State = QRVQuestion::ResultState;
    // fail and missingCorrectOptions share the red cross, the same grouping the result screen's
    // "wrong" filter uses.
    switch (question->resultState) {
    case State::fail:
    case State::missingCorrectOptions:
        m_imgResult->setImageNamed(QStringLiteral("icon_option_rect_cross"));
        m_imgResult->setTintColor(QRVColor::appRed());
        break;
    case State::correct:
        m_imgResult->setImageNamed(QStringLiteral("icon_option_rect_check"));
        m_imgResult->setTintColor(QRVColor::appGreen());
        break;
    case State::userNotPick:
        m_imgResult->setImageNamed(QStringLiteral("icon_option_rect_not_pick"));
        m_imgResult->setTintColor(QRVColor::appYellow());
        break;
    }
}
