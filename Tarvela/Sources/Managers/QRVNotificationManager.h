#pragma once

#include "Managers/QKNotificationManager.h"
#include "Managers/QRVNotification.h"

#include <memory>

namespace platform::ui {
class ViewController;
}

// The application's push-notification manager: the one QKNotificationManager of the process, which the
// launch registers and whose tokens the About screen and the administrators' menu show. A tapped push with
// a content link is routed into the app: links to in-app content wait for the learning dashboard, which
// opens them when it appears; outside links open at once.
class QRVNotificationManager : public QKNotificationManager {
public:
    // Made on first use and alive until exit.
    static QRVNotificationManager& shared();
    // Ends the manager so that the next shared() starts afresh from the settings store, as a restart does
    // (tests).
    static void resetShared();

    // A payload with a known "actionType" is routed; anything else gets the kit's promotion-link handling.
    bool openNotification(const std::optional<QKNotification>& notification) override;
    // Counts the tap and follows the notification's action. False without a notification or an action.
    virtual bool route(const std::shared_ptr<QRVNotification>& notification);

    // The tapped notification that waits for the learning dashboard; at most one, the latest.
    const std::shared_ptr<QRVNotification>& notificationWillBeHandleLater() const {
        return m_notificationWillBeHandleLater;
    }
    void setNotificationWillBeHandleLater(std::shared_ptr<QRVNotification> notification) {
        m_notificationWillBeHandleLater = std::move(notification);
    }
    // Called by the learning dashboard each time it has appeared: opens the waiting notification from it
    // and forgets it. Whether one was waiting.
    virtual bool handlePendingNotification(platform::ui::ViewController* from);

private:
    QRVNotificationManager() = default;

    std::shared_ptr<QRVNotification> m_notificationWillBeHandleLater;
};
