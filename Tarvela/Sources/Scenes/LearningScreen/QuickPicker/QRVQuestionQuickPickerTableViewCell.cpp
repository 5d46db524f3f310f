/*
 * Builds and lays out one quick-picker row: a number label, a two-line question text and an
 * optional picture thumbnail at the right edge. reloadCellContent fills the row from the question
 * the cell holds weakly, sets the thumbnail width constant to 66 or 0 and lays out. resizeEvent
 * lays out again, and layOut reads that constant to split the width between text and picture.
 */
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerTableViewCell.h"

#include "Data/QRVQuestion.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <QFontMetricsF>

#include <cmath>

namespace {
// kMargin insets the row from both sides of the content view; kGap separates the text from the
// thumbnail.
constexpr int kMargin = 15;
constexpr int kGap = 10;
} // namespace

QRVQuestionQuickPickerTableViewCell::QRVQuestionQuickPickerTableViewCell() {
    // The heading label of the row layout carries no text of its own.
    lblTitle = new platform::ui::Label(contentView());
    lblTitle->hide();
    lblQuestionNum = new platform::ui::Label(contentView());
    lblQuestionNum->setFont(platform::ui::Font::system(14, platform::ui::Font::Weight::Medium));
    lblQuestionNum->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblQuestionContent = new platform::ui::Label(contentView());
    lblQuestionContent->setFont(platform::ui::Font::system(15));
    lblQuestionContent->setNumberOfLines(2);
    lblQuestionContent->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblQuestionContent->setTextColor(QKColorExtensions::qk_label());
    imgQuestionImage = new QRVLearningImageView(contentView());
    constraintImageWidth = QKLayoutConstraint::width(imgQuestionImage, kImageWidth);
}

QRVQuestionQuickPickerTableViewCell::~QRVQuestionQuickPickerTableViewCell() = default;

void QRVQuestionQuickPickerTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVQuestion> q = question();
    // The question is held weakly, so if it was never set or has been released, the row keeps its
    // previous content.
    if (!q)
        return;
    lblQuestionContent->setText(q->content);
    if (q->isHaveImage) {
        imgQuestionImage->show();
        // layOut reads this constant, not visibility, to reserve room, so it must change along
        // with show and hide.
        constraintImageWidth->setConstant(kImageWidth);
        // Without picture bytes the thumbnail keeps what it showed.
        if (const std::optional<QByteArray> data = q->imageData())
            imgQuestionImage->setImage(platform::ui::Image::fromData(*data));
    } else {
        imgQuestionImage->hide();
        constraintImageWidth->setConstant(0);
    }
    layOut();
}

void QRVQuestionQuickPickerTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    layOut();
}

void QRVQuestionQuickPickerTableViewCell::layOut() {
    const int w = contentView()->width();
    const int imageW = int(constraintImageWidth->constant());
    // Example: a 320-wide row with a picture gives textRight 320−15−66−10 = 229, so the labels are
    // 214 wide; without a picture textRight is 305 and they are 290 wide.
    const int textRight = imageW > 0 ? w - kMargin - imageW - kGap : w - kMargin;
    imgQuestionImage->setGeometry(w - kMargin - imageW, 8, imageW, 56);
    // Each label is as tall as its lines need, so that the second line's descenders ("g" in "gì") show.
    const int numberHeight = int(std::ceil(QFontMetricsF(lblQuestionNum->font()).lineSpacing()));
    const int contentTop = 5 + numberHeight + 1;
    const int contentHeight = int(std::ceil(2 * QFontMetricsF(lblQuestionContent->font()).lineSpacing()));
    // max(0, …) keeps label widths non-negative when the row is narrower than its margins plus the
    // thumbnail.
    lblQuestionNum->setGeometry(kMargin, 5, std::max(0, textRight - kMargin), numberHeight);
    lblQuestionContent->setGeometry(kMargin, contentTop, std::max(0, textRight - kMargin), contentHeight);
}
