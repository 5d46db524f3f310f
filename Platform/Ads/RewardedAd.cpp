/*
 * Loads a rewarded ad through the service and, once its overlay covers the screen, starts a timer
 * that grants the reward after the delay read at load time.
 */
#include "Platform/Ads/RewardedAd.h"

#include "Platform/Ads/AdOverlay.h"

#include <QTimer>

namespace platform::ads {

void RewardedAd::load(AdsService& service, const QString& adUnitID, LoadCompletion completion) {
    const int rewardDelay = service.rewardDelayMilliseconds();
    service.requestAd(
        adUnitID, [adUnitID, rewardDelay, completion = std::move(completion)](std::optional<AdError> error) {
            if (!completion)
                return;
            if (error)
                return completion(nullptr, error);
            completion(std::make_shared<RewardedAd>(adUnitID, rewardDelay), std::nullopt);
        });
}

void RewardedAd::present(QWidget* root, RewardHandler rewardHandler) {
    // The handler is stored before presenting, because the grant timer started when the overlay
    // covers the screen reads it.
    m_rewardHandler = std::move(rewardHandler);
    FullScreenAd::present(root);
}

void RewardedAd::didCover(AdOverlay& overlay) {
    // The overlay is the timer's context: a closed ad grants nothing.
    QTimer::singleShot(m_rewardDelay, &overlay,
                       [weak = std::weak_ptr<FullScreenAd>(shared_from_this()), view = &overlay] {
                           // The timer holds only a weak reference, so an ad that has been
                           // released is skipped. An ad no longer showing, or one already granted,
                           // gets nothing.
                           auto self = std::static_pointer_cast<RewardedAd>(weak.lock());
                           if (!self || !self->isShowing() || self->m_granted)
                               return;
                           self->m_granted = true;
                           view->showRewardEarned();
                           // Exchanging the handler for null runs it at most once and releases
                           // what it captured.
                           if (auto handler = std::exchange(self->m_rewardHandler, nullptr))
                               handler();
                       });
}

} // namespace platform::ads
