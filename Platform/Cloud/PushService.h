#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Cloud/NotificationSettings.h"
#include "Platform/Cloud/ServiceSwitches.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::cloud {

class NotificationBanner;
class NotificationCenterDelegate;
class ServiceDialog;

// The phone's notification centre and remote-notification registration, for this app. The person's
// answer to the permission prompt is remembered: they are asked once, with a dialog inside the app's
// window. The device token is 32 random bytes made at the first registration and kept. The state lives
// in one JSON file. Tests stand in for the push service with deliver() and for the person with tap().
class PushService {
public:
    using Options = NotificationSettings::Options;
    using AuthorizationStatus = NotificationSettings::AuthorizationStatus;
    enum class FetchResult { NewData, NoData, Failed };
    using AuthorizationCompletion = std::function<void(bool granted, std::optional<CloudError> error)>;
    using FetchCompletion = std::function<void(FetchResult)>;

    explicit PushService(QString stateFile);
    ~PushService();
    PushService(const PushService&) = delete;
    PushService& operator=(const PushService&) = delete;

    // The first request shows the prompt; later ones answer the remembered choice. The answer arrives
    // later on the main loop. With no window to ask in, the answer is "not granted" and the person is
    // asked at the next request.
    void requestAuthorization(Options options, AuthorizationCompletion completion);
    NotificationSettings notificationSettings() const { return m_settings; }
    // The person's choice on the platform's settings page: every kind of alert, or none (denied). Kept as
    // the prompt's answer is; false, and nothing changed, when it could not be kept.
    bool setAllowedInSettings(bool allowed);

    // Later on the main loop, the device token reaches didRegisterForRemoteNotifications, or the error
    // reaches didFailToRegisterForRemoteNotifications (the app delegate's callbacks).
    void registerForRemoteNotifications();
    bool isRegisteredForRemoteNotifications() const { return m_registered; }
    std::function<void(const QByteArray& deviceToken)> didRegisterForRemoteNotifications;
    std::function<void(const CloudError& error)> didFailToRegisterForRemoteNotifications;
    // A remote notification reached the running app, whatever its state; the app says what it fetched.
    std::function<void(const QVariantMap& userInfo, FetchCompletion completion)> didReceiveRemoteNotification;

    // Not owned: the delegate outlives the service or is unset first.
    void setDelegate(NotificationCenterDelegate* delegate) { m_delegate = delegate; }
    NotificationCenterDelegate* delegate() const { return m_delegate; }

    int applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(int number);

    // A payload sent to this device arrives (later on the main loop). The app delegate's handler hears
    // it; in front, the delegate decides how it is presented (a banner in the window, the badge); in the
    // background only the badge changes. Nothing is presented unless the person allowed notifications.
    void deliver(const QVariantMap& userInfo);
    // The person taps the notification: the app comes to the front and the delegate's response handler
    // hears the payload.
    void tap(const QVariantMap& userInfo);

    ServiceSwitches& switches() { return m_switches; }

private:
    void load();
    bool save() const;
    void answerPrompt(int button, Options options);
    void present(const QVariantMap& userInfo, Options options);
    void applyBadge(const QVariantMap& userInfo);

    JsonStateFile m_file;
    NotificationSettings m_settings;
    QByteArray m_deviceToken;
    bool m_registered = false;
    int m_badge = 0;
    NotificationCenterDelegate* m_delegate = nullptr;
    QPointer<ServiceDialog> m_prompt;
    QPointer<NotificationBanner> m_banner;
    std::vector<AuthorizationCompletion> m_waiting;
    ServiceSwitches m_switches;
    DeferredWork m_deferred;
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    QObject m_context; // the prompt's connections end with the service
};

} // namespace platform::cloud
