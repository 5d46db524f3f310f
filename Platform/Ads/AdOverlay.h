#pragma once

#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/ServiceOverlay.h"

class QLabel;

namespace platform::ads {

// A test ad covering the whole window, with a close button ("adCloseButton") and the ad's own content
// ("adContentButton"), which counts a click and, having no page to open, says under it that this is a test
// advertisement ("adClickNote"). A rewarded ad also says whether the reward has been earned yet
// ("adRewardLabel"). The ad unit is the service's business, not the person's: it is kept, not shown.
class AdOverlay : public cloud::ServiceOverlay {
    Q_OBJECT
public:
    AdOverlay(QWidget* host, AdsService::Format format, const QString& adUnitID);

    void showRewardEarned();
    const QString& adUnitID() const { return m_adUnitID; }

    static inline const QString kClickNote =
        QStringLiteral("Đây là quảng cáo thử nghiệm nên không có trang nào để mở.");

signals:
    void closeRequested();
    void clicked();

private:
    QString m_adUnitID;
    QLabel* m_reward = nullptr;
};

} // namespace platform::ads
