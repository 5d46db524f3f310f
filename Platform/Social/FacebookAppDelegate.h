#pragma once

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace platform::social {

// The Facebook SDK's hooks into the app's life: its start when the app has launched, and the addresses
// that come back to the app from a login finished in the Facebook app or a browser. Logins here finish in
// the in-app sign-in sheet, so the only addresses it takes are its own login answers ("fb<app id>://
// authorize..."), which it consumes; every other address is left to the app.
class FacebookAppDelegate {
public:
    static FacebookAppDelegate& shared();

    // Starts the SDK once; answers true, as the SDK does.
    bool didFinishLaunching(const QVariantMap& launchOptions);
    bool isStarted() const { return m_started; }

    // Whether the address was the SDK's own (and so handled). Before the start nothing is.
    bool open(const QUrl& url, const std::optional<QString>& sourceApplication, const QVariant& annotation);

private:
    FacebookAppDelegate() = default;

    bool m_started = false;
};

} // namespace platform::social
