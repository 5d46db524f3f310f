#pragma once

#include "Platform/Ads/AdError.h"

namespace platform::ads {

class FullScreenAd;

// What a full-screen ad tells the app about its showing; every event is optional.
class FullScreenContentDelegate {
public:
    virtual ~FullScreenContentDelegate() = default;
    virtual void adDidRecordImpression(FullScreenAd&) {}
    virtual void adDidRecordClick(FullScreenAd&) {}
    virtual void adWillPresentFullScreenContent(FullScreenAd&) {}
    virtual void adWillDismissFullScreenContent(FullScreenAd&) {}
    virtual void adDidDismissFullScreenContent(FullScreenAd&) {}
    virtual void adDidFailToPresentFullScreenContent(FullScreenAd&, const AdError&) {}
};

} // namespace platform::ads
