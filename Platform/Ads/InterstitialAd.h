#pragma once

#include "Platform/Ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::ads {

// An interstitial: a full-screen ad shown between two screens.
class InterstitialAd final : public FullScreenAd {
public:
    using LoadCompletion =
        std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

    explicit InterstitialAd(QString adUnitID)
        : FullScreenAd(AdsService::Format::Interstitial, std::move(adUnitID)) {}

    // Answers after the service's load delay with a new ad, or the error.
    static void load(AdsService& service, const QString& adUnitID, LoadCompletion completion);
};

} // namespace platform::ads
