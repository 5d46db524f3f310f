/*
 * Loads an app-open ad by relaying the service's answer: a new ad for the unit on success,
 * otherwise null with the error.
 */
#include "Platform/Ads/AppOpenAd.h"

namespace platform::ads {

void AppOpenAd::load(AdsService& service, const QString& adUnitID, LoadCompletion completion) {
    service.requestAd(adUnitID, [adUnitID, completion = std::move(completion)](std::optional<AdError> error) {
        if (!completion)
            return;
        if (error)
            return completion(nullptr, error);
        completion(std::make_shared<AppOpenAd>(adUnitID), std::nullopt);
    });
}

} // namespace platform::ads
