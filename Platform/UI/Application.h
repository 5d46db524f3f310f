#pragma once

#include <QString>

namespace platform::ui {

// The application's state in the phone's terms, following the desktop's: the window in front and focused is
// active, a window shown without the focus is inactive, a hidden or minimised one is in the background. Each
// change is posted through the process-wide notification centre under the phone's notification names; the
// first activation after launch is posted too.
class Application {
public:
    enum class State { Active, Inactive, Background };

    static inline const QString DidBecomeActiveNotification =
        QStringLiteral("UIApplicationDidBecomeActiveNotification");
    static inline const QString WillResignActiveNotification =
        QStringLiteral("UIApplicationWillResignActiveNotification");
    static inline const QString DidEnterBackgroundNotification =
        QStringLiteral("UIApplicationDidEnterBackgroundNotification");
    static inline const QString WillEnterForegroundNotification =
        QStringLiteral("UIApplicationWillEnterForegroundNotification");

    // The address that opens this app's page of the system settings (through UrlOpener, program origin).
    static inline const QString OpenSettingsURLString = QStringLiteral("app-settings:");

    // Starts following the desktop's state; more calls do nothing. Until then the state is inactive.
    static void install();
    static State state();
    // Moves to the state, posting the notifications of the way there. The desktop's changes come in here.
    static void changeState(State state);
    // The platform's own page in front of the app (the app's page of the settings): the app is in the
    // background meanwhile, as when the person goes to the phone's Settings, whatever the desktop reports;
    // when the page goes, the app comes back to the desktop's state (active, as a rule).
    static void setSystemPageInFront(bool inFront);

    // The spinning network indicator of the status bar; a desktop has none, so it is only kept.
    static bool isNetworkActivityIndicatorVisible();
    static void setNetworkActivityIndicatorVisible(bool visible);
};

} // namespace platform::ui
