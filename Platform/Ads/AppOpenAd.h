#pragma once

#include "Platform/Ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::ads {

// An app-open ad: a full-screen ad shown when the app comes to the front. The service leaves its
// freshness to the app (loaded ads do not expire here).
class AppOpenAd final : public FullScreenAd {
public:
    using LoadCompletion = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

    explicit AppOpenAd(QString adUnitID) : FullScreenAd(AdsService::Format::AppOpen, std::move(adUnitID)) {}

    // Answers after the service's load delay with a new ad, or the error.
    static void load(AdsService& service, const QString& adUnitID, LoadCompletion completion);
};

} // namespace platform::ads
