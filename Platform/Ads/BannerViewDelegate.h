#pragma once

#include "Platform/Ads/AdError.h"

namespace platform::ads {

class BannerView;

// What a banner tells the app; every event is optional. The stand-in opens no advertiser page, so the
// three screen events are never sent.
class BannerViewDelegate {
public:
    virtual ~BannerViewDelegate() = default;
    virtual void bannerViewDidReceiveAd(BannerView&) {}
    virtual void bannerViewDidFailToReceiveAd(BannerView&, const AdError&) {}
    virtual void bannerViewDidRecordImpression(BannerView&) {}
    virtual void bannerViewDidRecordClick(BannerView&) {}
    virtual void bannerViewWillPresentScreen(BannerView&) {}
    virtual void bannerViewWillDismissScreen(BannerView&) {}
    virtual void bannerViewDidDismissScreen(BannerView&) {}
};

} // namespace platform::ads
