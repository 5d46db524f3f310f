#pragma once

#include <memory>

class QRVNotification;

namespace platform::ui {
class ViewController;
}

// What the notification manager needs of the interface: the window's state and the screens a tapped push
// opens. The services layer never includes a screen; the interface installs its hub's routing when it is
// loaded. Without one, a push waits and nothing opens.
class QRVNotificationRouting {
public:
    virtual ~QRVNotificationRouting() = default;

    // The window's root is still on the way to the tab bar (the splash, or the first-run licence picker),
    // which will make the dashboard appear by itself.
    virtual bool isStartUpRouting() const = 0;
    // A mock exam is being taken in one of the window's screens.
    virtual bool isExamRunning() const = 0;
    // A new main tab bar becomes the window's root.
    virtual void showRootViewController() = 0;
    // Follows the notification's link, pushed from the given screen, or as the window's root without one.
    virtual void open(const QRVNotification& notification, platform::ui::ViewController* from) = 0;
    // The advertisers' rate card, outside the app.
    virtual void showAdvertisingContact() = 0;

    static QRVNotificationRouting* installed();
    static void install(std::unique_ptr<QRVNotificationRouting> routing);
};
