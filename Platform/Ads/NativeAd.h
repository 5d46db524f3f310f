#pragma once

#include "Platform/Ads/MediaContent.h"
#include "Platform/Ads/NativeAdViewOptions.h"

#include <QPixmap>
#include <QString>

#include <optional>

namespace platform::ads {

// A native ad: the assets the app lays out itself in a native-ad view. Any text asset, the icon and the
// star rating may be missing; an ad without media has an empty media content.
class NativeAd {
public:
    struct Assets {
        std::optional<QString> headline;
        std::optional<QString> advertiser;
        std::optional<QString> body;
        std::optional<QString> callToAction;
        std::optional<QPixmap> icon;
        std::optional<double> starRating;
        std::optional<QString> price;
        MediaContent mediaContent;
    };

    NativeAd(QString adUnitID, Assets assets,
             NativeAdViewOptions::AdChoicesPosition adChoicesPosition =
                 NativeAdViewOptions::AdChoicesPosition::TopRight)
        : m_adUnitID(std::move(adUnitID)), m_assets(std::move(assets)),
          m_adChoicesPosition(adChoicesPosition) {}

    const QString& adUnitID() const { return m_adUnitID; }
    const std::optional<QString>& headline() const { return m_assets.headline; }
    const std::optional<QString>& advertiser() const { return m_assets.advertiser; }
    const std::optional<QString>& body() const { return m_assets.body; }
    const std::optional<QString>& callToAction() const { return m_assets.callToAction; }
    const std::optional<QPixmap>& icon() const { return m_assets.icon; }
    const std::optional<double>& starRating() const { return m_assets.starRating; }
    const std::optional<QString>& price() const { return m_assets.price; }
    const MediaContent& mediaContent() const { return m_assets.mediaContent; }
    // Where the ad's view shows the ad-choices mark, as the request asked.
    NativeAdViewOptions::AdChoicesPosition adChoicesPosition() const { return m_adChoicesPosition; }

private:
    QString m_adUnitID;
    Assets m_assets;
    NativeAdViewOptions::AdChoicesPosition m_adChoicesPosition;
};

} // namespace platform::ads
