/*
 * Shows one related sign: its 60-point picture, its code and a name of up to two lines, beside a
 * disclosure arrow. reloadCellContent reads the weakly held sign, and resizeEvent places the views
 * inside the fixed 80-point row.
 */
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTableViewCell.h"

#include "Data/QRVSign.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

namespace {
constexpr int kImageSide = 60;
constexpr int kMargin = 15;
// The text column starts at 90, past the picture and a 15-point gap.
constexpr int kTextLeft = kMargin + kImageSide + 15;
} // namespace

QRVQuestionSignReferenceTableViewCell::QRVQuestionSignReferenceTableViewCell() {
    imgImage = new QRVLearningImageView(contentView());
    lblSignID = new platform::ui::Label(contentView());
    lblSignID->setFont(platform::ui::Font::system(15, platform::ui::Font::Weight::Semibold));
    lblSignID->setTextColor(QKColorExtensions::qk_label());
    lblTitle = new platform::ui::Label(contentView());
    lblTitle->setFont(platform::ui::Font::system(15));
    lblTitle->setNumberOfLines(2);
    lblTitle->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblTitle->setTextColor(QKColorExtensions::qk_labelSecondary());
    // Last: it lays the row out again.
    setAccessoryType(Accessory::DisclosureIndicator);
}

QRVQuestionSignReferenceTableViewCell::~QRVQuestionSignReferenceTableViewCell() = default;

// Does nothing once the sign is freed, so the old content stays.
void QRVQuestionSignReferenceTableViewCell::reloadCellContent() {
    const std::shared_ptr<QRVSign> s = sign();
    if (!s)
        return;
    // The 2x image data is decoded at scale 2. Without data an empty pixmap clears the picture.
    const std::optional<QByteArray> data = s->imageData2x();
    imgImage->setImage(data ? platform::ui::Image::fromData(*data, 2) : QPixmap());
    // A sign without a code shows an empty code line.
    lblSignID->setText(s->signID.value_or(QString()));
    lblTitle->setText(s->name);
}

void QRVQuestionSignReferenceTableViewCell::resizeEvent(QResizeEvent* event) {
    QRVTableViewCell::resizeEvent(event);
    const int w = contentView()->width();
    // A 60-point picture 10 points from the top leaves 10 below it in the 80-point row.
    imgImage->setGeometry(kMargin, 10, kImageSide, kImageSide);
    // Room for one line of the code and two of the name, with their descenders, inside the 80-point row.
    lblSignID->setGeometry(kTextLeft, 7, std::max(0, w - kTextLeft - kMargin), 22);
    lblTitle->setGeometry(kTextLeft, 30, std::max(0, w - kTextLeft - kMargin), 44);
}
