#pragma once

#include "Managers/QRVNotificationRouting.h"

// The hub's routing of tapped pushes: the screens they open and the window state they wait for.
class QRVGUINotificationRouting : public QRVNotificationRouting {
public:
    bool isStartUpRouting() const override;
    bool isExamRunning() const override;
    void showRootViewController() override;
    void open(const QRVNotification& notification, platform::ui::ViewController* from) override;
    void showAdvertisingContact() override;
};
