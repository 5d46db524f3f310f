/*
 * Shows an offer banner in a label that stretches its picture over the whole cell, loading the
 * picture through the shared image loader.
 */
#include "Scenes/Offer/QRVOfferDetailBannerTableViewCell.h"

#include "Managers/QRVDataProviderManager.h"
#include "Platform/Net/ImageLoader.h"

#include <QLabel>
#include <QVBoxLayout>

QRVOfferDetailBannerTableViewCell::QRVOfferDetailBannerTableViewCell() {
    auto* column = new QVBoxLayout(contentView());
    column->setContentsMargins(0, 0, 0, 0);
    imgImage = new QLabel(contentView());
    imgImage->setObjectName(QStringLiteral("imgImage"));
    imgImage->setScaledContents(true);
    column->addWidget(imgImage);
}

QRVOfferDetailBannerTableViewCell::~QRVOfferDetailBannerTableViewCell() = default;

void QRVOfferDetailBannerTableViewCell::setBannerURL(const std::optional<QUrl>& url) {
    // A missing address is stored but leaves the current picture in place.
    m_bannerURL = url;
    if (url)
        reloadCellContent();
}

void QRVOfferDetailBannerTableViewCell::reloadCellContent() {
    if (!m_bannerURL || !imgImage)
        return;
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    // Any earlier load into this label is cancelled first, so an older address cannot finish after
    // this one.
    loader.cancel(imgImage);
    // Only web and file-store addresses: a document cannot point the banner at a local file.
    if (QRVDataProviderManager::isPictureAddress(m_bannerURL))
        loader.setImage(imgImage, m_bannerURL);
}
