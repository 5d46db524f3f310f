#pragma once

#include <QString>

#include <functional>

namespace platform::ads {

// The platform's permission to track the person across other companies' apps and sites, and the
// advertising identifier it guards. The answer to the prompt is remembered in Library/Ads/tracking.json
// of the home folder; the person is asked once, with a dialog inside the app's window.
class TrackingAuthorization {
public:
    enum class Status { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

    static Status status();
    // Shows the prompt when the person has not answered yet; the completion hears the status later on
    // the main loop. With no window to ask in, it hears "not determined" and the person is asked next time.
    static void requestAuthorization(std::function<void(Status status)> completion);
    // The person's choice on the platform's settings page, kept as the prompt's answer is; false, and nothing
    // changed, when it could not be kept.
    static bool setAuthorizedInSettings(bool authorized);

    // UUID text; all zeros unless tracking is authorised.
    static QString advertisingIdentifier();
    // The device's identifier whatever the permission, made once and kept (for the device hash that ad
    // networks log in test mode).
    static QString deviceIdentifier();
};

} // namespace platform::ads
