#pragma once

#include "Platform/Ads/AdError.h"
#include "Platform/Ads/NativeAd.h"

#include <memory>

namespace platform::ads {

class AdLoader;

// What a native-ad loader tells the app about one load: the ad, then that loading has finished; or the
// error alone.
class NativeAdLoaderDelegate {
public:
    virtual ~NativeAdLoaderDelegate() = default;
    virtual void adLoaderDidReceiveNativeAd(AdLoader& loader, std::shared_ptr<NativeAd> nativeAd) = 0;
    virtual void adLoaderDidFailToReceiveAd(AdLoader& loader, const AdError& error) = 0;
    virtual void adLoaderDidFinishLoading(AdLoader&) {}
};

} // namespace platform::ads
