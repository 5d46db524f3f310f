#pragma once

#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/ServiceOverlay.h"

class QLabel;

namespace platform::ads {

// A test ad covering the whole window, with a close button ("adCloseButton") and the ad's own content
// ("adContentButton"), which counts a click and opens nothing. A rewarded ad also says whether the reward
// has been earned yet ("adRewardLabel").
class AdOverlay : public cloud::ServiceOverlay {
    Q_OBJECT
public:
    AdOverlay(QWidget* host, AdsService::Format format, const QString& adUnitID);

    void showRewardEarned();

signals:
    void closeRequested();
    void clicked();

private:
    QLabel* m_reward = nullptr;
};

} // namespace platform::ads
