#pragma once

#include "Managers/QKNotification.h"
#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/MessagingDelegate.h"
#include "Platform/Cloud/NotificationCenterDelegate.h"
#include "Platform/UI/Application.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

// The kit's push-notification manager: asks for permission to notify, registers with the push service and
// the push-messaging client, keeps both tokens (in memory and in the settings store), presents
// notifications that arrive in front, and opens tapped ones. The base opening follows the kit's promotion
// link; the application's subclass, QRVNotificationManager, is the one instance there is.
class QKNotificationManager : public platform::cloud::NotificationCenterDelegate,
                              public platform::cloud::MessagingDelegate {
public:
    // The one manager of the process: QRVNotificationManager::shared().
    static QKNotificationManager& shared();

    ~QKNotificationManager() override;
    QKNotificationManager(const QKNotificationManager&) = delete;
    QKNotificationManager& operator=(const QKNotificationManager&) = delete;

    // The push service's device token in lower-case hex; the messaging client's registration token.
    const std::optional<QString>& currentAPNSToken() const { return m_currentAPNSToken; }
    const std::optional<QString>& currentFCMToken() const { return m_currentFCMToken; }

    // Set at launch to the application's own; nothing reads them yet.
    QString _kQKNotificationIconNameDefault = QStringLiteral("appIcon_noti");
    QString _kQKNotificationAppTitleDefault = QStringLiteral("Title");

    // Becomes the delegate of the notification centre and the messaging client, then asks for permission.
    virtual void registerForPushNotifications();
    virtual void setDefaults(const QString& appTitle, const QString& iconName);
    // Asks for badge, sound and alert permission; granted leads to didAuthorizeNotifications().
    virtual void requestAuthorization();
    // Registers for remote notifications and records the "noti_status" user property.
    virtual void didAuthorizeNotifications();
    // Nothing is shown and nothing is retried.
    virtual void didFailNotificationRegistration(const std::optional<platform::cloud::CloudError>& error);
    virtual void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    virtual void didReceiveFCMToken(const std::optional<QString>& token);

    // As handleNotification(userInfo, true).
    virtual void handleNotification(const QVariantMap& userInfo);
    // A delivered (fromForeground true) or tapped (false) payload, told to the messaging client. A tapped
    // one opens unless the application is in the background; a delivered one only shows its banner in
    // front, or waits for its tap.
    virtual void handleNotification(const QVariantMap& userInfo, bool fromForeground);
    // Whether the notification was handled. Subclasses route their own links here.
    virtual bool openNotification(const std::optional<QKNotification>& notification);

    // The notification centre: a tap opens the notification; one arriving in front shows badge, sound and
    // banner.
    void didReceiveNotificationResponse(const QVariantMap& userInfo,
                                        std::function<void()> completion) override;
    void willPresentNotification(
        const QVariantMap& userInfo,
        std::function<void(platform::cloud::NotificationSettings::Options)> completion) override;
    // The messaging client's registration token.
    void didReceiveRegistrationToken(const QString& token) override;

    // Registered for remote notifications with at least one kind of alert allowed.
    static bool isRemoteNotificationEnabled();
    static void clearBadgeNumber();
    static void setBadgeNumber(int number);
    static void resetBadgeNumber();

protected:
    // Starts with the tokens kept in the settings store.
    QKNotificationManager();
    // The notification centre and the messaging client stop calling this manager.
    void resignDelegates();

private:
    void handleNotification(const QVariantMap& userInfo, bool fromForeground,
                            platform::ui::Application::State state);

    std::optional<QString> m_currentAPNSToken;
    std::optional<QString> m_currentFCMToken;
    // Answers that arrive after the manager has gone find it expired.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
