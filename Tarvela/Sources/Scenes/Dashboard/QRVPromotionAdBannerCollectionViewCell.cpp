/*
 * Builds one carousel tile: a picture label and a placeholder container stacked in the same grid
 * cell of the rounded card. reloadCellContent decides what the tile shows from its weakly held
 * promotion. Without a promotion, the placeholder appears. With one, the placeholder is hidden,
 * any pending download for the label is cancelled, and the tile shows the promotion's in-memory
 * picture, downloads from bannerURL if the address passes the check, or clears otherwise.
 * bannerSize is computed once and shared by the tile and the carousel layout.
 */
#include "Scenes/Dashboard/QRVPromotionAdBannerCollectionViewCell.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Skeleton.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Subtracted from the screen width in bannerSize; a 390-wide screen gives 358 by 89.5.
constexpr qreal kScreenInset = 32;

} // namespace

QRVPromotionAdBannerCollectionViewCell::QRVPromotionAdBannerCollectionViewCell() {
    QWidget* card = viewRoundedCornerContainer();
    // The placeholder shares the picture's place and lies over it.
    auto* layout = new QGridLayout(card);
    layout->setContentsMargins(0, 0, 0, 0);
    imgImage = new QLabel(card);
    imgImage->setScaledContents(true);
    // Mouse events pass through both layers to the card beneath.
    imgImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(imgImage, 0, 0);
    viewSkeletonContainer = new QWidget(card);
    layout->addWidget(viewSkeletonContainer, 0, 0);
    viewSkeletonContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* skeleton = new QVBoxLayout(viewSkeletonContainer);
    skeleton->setContentsMargins(0, 0, 0, 0);
    auto* block = new QWidget(viewSkeletonContainer);
    skeleton->addWidget(block);
    viewSkeletonableViews = {block};
    // Stays hidden until reloadCellContent finds no promotion.
    viewSkeletonContainer->hide();
}

QRVPromotionAdBannerCollectionViewCell::~QRVPromotionAdBannerCollectionViewCell() = default;

QSizeF QRVPromotionAdBannerCollectionViewCell::bannerSize() {
    // The static initializer runs on the first call only, so a later change of screen size leaves
    // the banner size as it was.
    static const QSizeF size = [] {
        const qreal width = std::round(QKDeviceExtensions::screenSize().width() - kScreenInset);
        return QSizeF(width, width * 0.25);
    }();
    return size;
}

void QRVPromotionAdBannerCollectionViewCell::reloadCellContent() {
    QRVBubbleCardCollectionViewCell::reloadCellContent();
    // lock yields null once the promotion has been released elsewhere, which also gives the
    // placeholder.
    const std::shared_ptr<QRVPromotionAd> promotion = promotionAd.lock();
    if (!promotion) {
        showLoadingPlaceholder();
        return;
    }
    hideLoadingPlaceholder();
    // A reused tile's download must not land on the next promotion.
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    loader.cancel(imgImage);
    // A picture already in memory is used before the address and needs no download.
    if (promotion->bannerImage) {
        imgImage->setPixmap(*promotion->bannerImage);
        return;
    }
    // Cloud data may only point the banner at a web address or at the file store's own files.
    if (!QRVDataProviderManager::isPictureAddress(promotion->bannerURL)) {
        // Clearing drops any picture a reused tile still shows from its previous promotion.
        imgImage->clear();
        return;
    }
    using Loader = platform::net::ImageLoader;
    loader.setImage(imgImage, promotion->bannerURL, QPixmap(),
                    Loader::RetryFailed | Loader::ProgressiveLoad | Loader::RefreshCached |
                        Loader::HighPriority);
}

void QRVPromotionAdBannerCollectionViewCell::showLoadingPlaceholder() {
    viewSkeletonContainer->show();
    for (QWidget* view : viewSkeletonableViews)
        platform::ui::Skeleton::show(view);
}

void QRVPromotionAdBannerCollectionViewCell::hideLoadingPlaceholder() {
    viewSkeletonContainer->hide();
    for (QWidget* view : viewSkeletonableViews)
        platform::ui::Skeleton::hide(view);
}
