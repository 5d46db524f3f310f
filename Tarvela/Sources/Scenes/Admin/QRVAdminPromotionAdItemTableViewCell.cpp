/*
 * Builds the table row for one promotion: a fixed 112 by 28 banner on the left, the title and
 * target address stacked in the middle, and a 10-point round status dot on the right. The
 * constructor only lays out the views. reloadCellContent fills them from the promotionAd field, so
 * the caller sets that field first. The banner uses a pixmap the record already holds, otherwise a
 * download through the shared image loader, and is cleared when the address is not a picture
 * address.
 */
#include "Scenes/Admin/QRVAdminPromotionAdItemTableViewCell.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using platform::ui::Label;

namespace {

// The banners are four times as wide as they are high.
constexpr int kBannerWidth = 112;
constexpr int kBannerHeight = 28;

} // namespace

QRVAdminPromotionAdItemTableViewCell::QRVAdminPromotionAdItemTableViewCell() {
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    imgImage = new QLabel(contentView());
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setFixedSize(kBannerWidth, kBannerHeight);
    // The pixmap is stretched to the fixed box, so a banner of a different shape is distorted
    // rather than letterboxed.
    imgImage->setScaledContents(true);
    QKViewExtensions::makeRoundCorner(imgImage, 4);
    platform::ui::setBackgroundColor(imgImage, QKColorExtensions::qk_backgroundSecondary());
    row->addWidget(imgImage, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    lblName = new Label(contentView());
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setFont(QKFontExtensions::font_SystemSemiBold(15));
    lblName->setTextColor(QKColorExtensions::qk_label());
    lblName->setNumberOfLines(2);
    lblTargetURL = new Label(contentView());
    lblTargetURL->setObjectName(QStringLiteral("lblTargetURL"));
    lblTargetURL->setFont(QKFontExtensions::font_SystemRegular(12));
    lblTargetURL->setTextColor(QKColorExtensions::qk_labelSecondary());
    lblTargetURL->setNumberOfLines(2);
    texts->addWidget(lblName);
    texts->addWidget(lblTargetURL);
    // Stretch 1 gives all spare width to the text column, while the banner and the dot keep their
    // fixed sizes.
    row->addLayout(texts, 1);

    viewContentStatus = new QWidget(contentView());
    viewContentStatus->setObjectName(QStringLiteral("viewContentStatus"));
    viewContentStatus->setFixedSize(10, 10);
    // A radius of 5, half the 10-point side, turns the square into a circle.
    QKViewExtensions::makeRoundCorner(viewContentStatus, 5);
    row->addWidget(viewContentStatus, 0, Qt::AlignVCenter);
}

QRVAdminPromotionAdItemTableViewCell::~QRVAdminPromotionAdItemTableViewCell() = default;

void QRVAdminPromotionAdItemTableViewCell::reloadCellContent() {
    // With no promotion set, the row keeps whatever it showed before.
    if (!promotionAd)
        return;
    // A reused row's download must not land on the next promotion.
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    loader.cancel(imgImage);
    // A picture already held by the record wins over its address, so no download starts for it.
    if (promotionAd->bannerImage) {
        imgImage->setPixmap(*promotionAd->bannerImage);
    } else if (QRVDataProviderManager::isPictureAddress(promotionAd->bannerURL)) {
        using Loader = platform::net::ImageLoader;
        // Starts the download with an empty placeholder, so the box shows only its background
        // colour until the picture arrives.
        loader.setImage(imgImage, promotionAd->bannerURL, QPixmap(),
                        Loader::RetryFailed | Loader::ProgressiveLoad | Loader::RefreshCached |
                            Loader::HighPriority);
    } else {
        // Clears a picture left over from the row's previous promotion when this one has no usable
        // address.
        imgImage->clear();
    }
    // A missing title or address shows as empty text rather than keeping the previous row's text.
    lblName->setText(promotionAd->title.value_or(QString()));
    lblTargetURL->setText(promotionAd->extBrowserURL ? promotionAd->extBrowserURL->toString() : QString());
    // Takes the dot colour from the business listing cell's mapping, so a given publish status has
    // the same colour in both lists.
    platform::ui::setBackgroundColor(
        viewContentStatus, QRVBusinessListingItemTableViewCell::statusColor(promotionAd->publishStatus));
}
