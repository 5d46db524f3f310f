/*
 * Lays out one feedback row: a 110 by 238 picture box at the top left, and beside it the
 * description, which wraps without a line limit and takes the remaining width. reloadCellContent
 * locks the weakly held feedback, sets the text, cancels any earlier download and empties the box.
 * Only for a picture address does it start a download, whose callback fits the image into the box.
 */
#include "Scenes/Admin/QRVAdminUserFeedbackItemTableViewCell.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>

QRVAdminUserFeedbackItemTableViewCell::QRVAdminUserFeedbackItemTableViewCell() {
    // Tapping a feedback row shows no highlight.
    setSelectionStyle(SelectionStyle::None);
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);

    imgImage = new QLabel(contentView());
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setFixedSize(kPictureSize);
    // The fitted image can be narrower or shorter than the box, so centring keeps the margins
    // even.
    imgImage->setAlignment(Qt::AlignCenter);
    platform::ui::setBackgroundColor(imgImage, QKColorExtensions::qk_backgroundSecondary());
    QKViewExtensions::makeRoundCorner(imgImage, 6);
    row->addWidget(imgImage, 0, Qt::AlignTop);

    lblContent = new platform::ui::Label(contentView());
    lblContent->setObjectName(QStringLiteral("lblContent"));
    lblContent->setFont(QKFontExtensions::font_SystemRegular(13));
    lblContent->setTextColor(QKColorExtensions::qk_label());
    // Zero means no line limit, so the row grows with the description.
    lblContent->setNumberOfLines(0);
    row->addWidget(lblContent, 1, Qt::AlignTop);
}

QRVAdminUserFeedbackItemTableViewCell::~QRVAdminUserFeedbackItemTableViewCell() = default;

void QRVAdminUserFeedbackItemTableViewCell::reloadCellContent() {
    // If the record has been released, the row keeps its previous contents.
    const std::shared_ptr<QRVUserFeedback> shown = feedback.lock();
    if (!shown)
        return;
    lblContent->setText(shown->adminDescription());
    // A reused row's download must not land on the next feedback.
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    loader.cancel(imgImage);
    // Emptied before the address check, so a feedback without a picture shows an empty box rather
    // than the previous row's image.
    imgImage->clear();
    // A document may name only a web address or one of the file store's own files.
    if (!QRVDataProviderManager::isPictureAddress(shown->imageURL))
        return;
    // The callback may run after the label is destroyed; the QPointer becomes null then, and the
    // callback returns.
    QPointer<QLabel> view(imgImage);
    loader.setImage(
        imgImage,
        [view](const QPixmap& image) {
            if (!view)
                return;
            // A failed download leaves the box empty.
            if (image.isNull())
                return view->clear();
            // Fitted whole into the box, at the screen's pixel density.
            const qreal scale = view->devicePixelRatioF();
            // Scales to the box in device pixels. For example, at ratio 2 the target is 220 by
            // 476, and a 1000 by 1000 image becomes 220 by 220.
            QPixmap fitted = image.scaled(QSizeF(view->size() * scale).toSize(), Qt::KeepAspectRatio,
                                          Qt::SmoothTransformation);
            // Marks the pixmap with the screen's ratio, so 220 device pixels are drawn as 110
            // logical points and fit the box.
            fitted.setDevicePixelRatio(scale);
            view->setPixmap(fitted);
        },
        shown->imageURL);
}
