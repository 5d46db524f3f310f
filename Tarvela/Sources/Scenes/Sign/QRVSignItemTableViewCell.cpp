/*
 * Builds a list row: a fixed 72×72 picture on the left, and a column on the right with the sign's
 * code, name and description. reloadCellContent fills the row from the sign the cell holds weakly.
 * The name and description wrap without a line limit, so the row grows with its text. The trailing
 * stretch keeps short texts at the top.
 */
#include "Scenes/Sign/QRVSignItemTableViewCell.h"

#include "Common/QRVColor.h"
#include "Data/QRVSign.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/Sign/QRVSignImageView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::Label;

QRVSignItemTableViewCell::QRVSignItemTableViewCell() {
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    imgImage = new QRVSignImageView(contentView());
    imgImage->setFixedSize(72, 72);
    row->addWidget(imgImage, 0, Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(4);
    lblSignID = new Label(contentView());
    lblSignID->setFont(QKFontExtensions::font_SystemSemiBold(14));
    lblSignID->setTextColor(QRVColor::appBlue());
    lblTitle = new Label(contentView());
    lblTitle->setFont(QKFontExtensions::font_SystemMedium(16));
    lblTitle->setTextColor(QKColorExtensions::qk_label());
    lblTitle->setNumberOfLines(0);
    lblDesc = new Label(contentView());
    lblDesc->setFont(QKFontExtensions::font_SystemRegular(14));
    lblDesc->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblDesc->setNumberOfLines(0);
    texts->addWidget(lblSignID);
    texts->addWidget(lblTitle);
    texts->addWidget(lblDesc);
    texts->addStretch();
    row->addLayout(texts, 1);
}

QRVSignItemTableViewCell::~QRVSignItemTableViewCell() = default;

void QRVSignItemTableViewCell::reloadCellContent() {
    // If the sign has already been released, the row keeps what it showed before and nothing is
    // updated.
    const std::shared_ptr<QRVSign> shown = sign.lock();
    if (!shown)
        return;
    // A sign without a picture clears it, so a reused row never shows the previous sign's.
    const std::optional<QByteArray> data = shown->imageData2x();
    // The data is read as a 2× image, so the picture's size in points is half its pixel size. A
    // missing code or description shows as empty text rather than keeping the old one.
    imgImage->setImage(data ? platform::ui::Image::fromData(*data, 2) : QPixmap());
    lblSignID->setText(shown->signID.value_or(QString()));
    lblTitle->setText(shown->name);
    lblDesc->setText(shown->desc.value_or(QString()));
}
