#pragma once

class QWidget;

namespace platform::ads {
class BannerView;
}

// The strip under a screen's content that holds its banner: a container named "adBannerContainerView" with
// the banner centred in it. The container starts at height 0 and takes no room until the ad manager gives it
// the banner's height.
struct QRVAdBannerSlot {
    QWidget* containerView = nullptr;
    platform::ads::BannerView* bannerView = nullptr;

    // Both owned by parent.
    static QRVAdBannerSlot make(QWidget* parent);
};
