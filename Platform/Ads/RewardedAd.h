#pragma once

#include "Platform/Ads/FullScreenAd.h"

#include <functional>
#include <memory>
#include <optional>

namespace platform::ads {

// A rewarded ad: a full-screen ad that grants the person a reward once they have watched it for the
// service's reward delay. The reward handler runs then, while the ad is still on screen; closing the ad
// sooner forgoes the reward. Either way the delegate hears the dismissal as for any full-screen ad.
class RewardedAd final : public FullScreenAd {
public:
    using LoadCompletion = std::function<void(std::shared_ptr<RewardedAd> ad, std::optional<AdError> error)>;
    using RewardHandler = std::function<void()>;

    RewardedAd(QString adUnitID, int rewardDelayMilliseconds)
        : FullScreenAd(AdsService::Format::Rewarded, std::move(adUnitID)),
          m_rewardDelay(rewardDelayMilliseconds) {}

    // Answers after the service's load delay with a new ad, or the error.
    static void load(AdsService& service, const QString& adUnitID, LoadCompletion completion);

    // root: a widget of the screen to present from; none: the app's window.
    void present(QWidget* root, RewardHandler rewardHandler);
    bool hasGrantedReward() const { return m_granted; }

private:
    void didCover(AdOverlay& overlay) override;

    int m_rewardDelay;
    RewardHandler m_rewardHandler;
    bool m_granted = false;
};

} // namespace platform::ads
