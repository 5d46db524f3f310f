/*
 * Loads an interstitial by relaying the service's answer: a new ad for the unit on success,
 * otherwise null with the error.
 */
#include "Platform/Ads/InterstitialAd.h"

namespace platform::ads {

void InterstitialAd::load(AdsService& service, const QString& adUnitID, LoadCompletion completion) {
    service.requestAd(adUnitID, [adUnitID, completion = std::move(completion)](std::optional<AdError> error) {
        if (!completion)
            return;
        if (error)
            return completion(nullptr, error);
        completion(std::make_shared<InterstitialAd>(adUnitID), std::nullopt);
    });
}

} // namespace platform::ads
