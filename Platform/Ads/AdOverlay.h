#pragma once

#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/ServiceOverlay.h"

namespace platform::ads {

// A test ad covering the whole window, with a close button ("adCloseButton") and the ad's own content
// ("adContentButton"), which counts a click and opens nothing.
class AdOverlay : public cloud::ServiceOverlay {
    Q_OBJECT
public:
    AdOverlay(QWidget* host, AdsService::Format format, const QString& adUnitID);

signals:
    void closeRequested();
    void clicked();
};

} // namespace platform::ads
