#include "Managers/QKNotificationManager.h"

#include "Data/QKDatabaseManager.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/MessagingClient.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/UrlOpener.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Foundation/QKStringExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace {

using Settings = platform::cloud::NotificationSettings;
using platform::cloud::CloudServices;
using platform::ui::Application;

const QString kDeviceTokenKey = QStringLiteral("kQKRemoteNotificationCurrentDeviceToken");
const QString kFCMTokenKey = QStringLiteral("kQKRemoteNotificationCurrentFCMToken");
constexpr Settings::Options kAllKinds = Settings::Badge | Settings::Sound | Settings::Alert;
// The device token addresses this device: the log shows only enough to tell two apart.
constexpr int kLoggedTokenPrefix = 8;

CloudServices* cloudServices() {
    CloudServices* services = CloudServices::shared();
    if (!services)
        platform::log(QStringLiteral("Push notifications: the cloud services are not configured"));
    return services;
}

std::optional<QString> storedToken(const QString& key) {
    const QVariant value = platform::UserDefaults::standard().value(key);
    if (value.typeId() != QMetaType::QString || QKStringExtensions::qk_isEmpty(value.toString()))
        return std::nullopt;
    return value.toString();
}

void storeToken(const QString& key, const QString& token) {
    const QKDatabaseManager::OwnSettingsWrite own;
    auto& store = platform::UserDefaults::standard();
    store.setValue(key, token);
    if (!store.synchronize())
        platform::log(QStringLiteral("Push notifications: could not store ") + key);
}

} // namespace

QKNotificationManager& QKNotificationManager::shared() {
    return QRVNotificationManager::shared();
}

QKNotificationManager::QKNotificationManager()
    : m_currentAPNSToken(storedToken(kDeviceTokenKey)), m_currentFCMToken(storedToken(kFCMTokenKey)) {}

QKNotificationManager::~QKNotificationManager() = default;

void QKNotificationManager::resignDelegates() {
    CloudServices* services = CloudServices::shared();
    if (!services)
        return;
    if (services->push().delegate() == this)
        services->push().setDelegate(nullptr);
    if (services->messaging().delegate() == this)
        services->messaging().setDelegate(nullptr);
}

void QKNotificationManager::registerForPushNotifications() {
    CloudServices* services = cloudServices();
    if (!services)
        return;
    services->push().setDelegate(this);
    services->messaging().setDelegate(this);
    requestAuthorization();
}

void QKNotificationManager::setDefaults(const QString& appTitle, const QString& iconName) {
    _kQKNotificationAppTitleDefault = appTitle;
    _kQKNotificationIconNameDefault = iconName;
}

void QKNotificationManager::requestAuthorization() {
    CloudServices* services = cloudServices();
    if (!services)
        return;
    services->push().requestAuthorization(
        kAllKinds, [this, alive = std::weak_ptr<char>(m_alive)](
                       bool granted, const std::optional<platform::cloud::CloudError>& error) {
            if (!alive.lock())
                return;
            if (granted)
                didAuthorizeNotifications();
            else
                didFailNotificationRegistration(error);
        });
}

void QKNotificationManager::didAuthorizeNotifications() {
    QKDispatchQueue::qk_mainAsyncSafe([] {
        CloudServices* services = cloudServices();
        if (!services)
            return;
        services->push().registerForRemoteNotifications();
        // The phone counts the application as registered at once; the push service answers on the main
        // queue, so the status is read after that answer.
        QKDispatchQueue::qk_mainAsync([] {
            if (CloudServices* current = CloudServices::shared())
                current->analytics().setUserProperty(isRemoteNotificationEnabled() ? QStringLiteral("YES")
                                                                                   : QStringLiteral("NO"),
                                                     QStringLiteral("noti_status"));
        });
    });
}

void QKNotificationManager::didFailNotificationRegistration(
    const std::optional<platform::cloud::CloudError>&) {}

void QKNotificationManager::didRegisterForRemoteNotifications(const QByteArray& deviceToken) {
    const QString token = QString::fromLatin1(deviceToken.toHex());
    m_currentAPNSToken = token;
    if (!QKStringExtensions::qk_isEmpty(token))
        storeToken(kDeviceTokenKey, token);
    if (CloudServices* services = cloudServices())
        services->messaging().setAPNSToken(deviceToken,
                                           platform::cloud::MessagingClient::APNSTokenType::Production);
    platform::log(QStringLiteral("New APNS Token - PRODUCT: ") + token.left(kLoggedTokenPrefix) +
                  QStringLiteral("…"));
}

void QKNotificationManager::didReceiveFCMToken(const std::optional<QString>& token) {
    m_currentFCMToken = token;
    if (token && !QKStringExtensions::qk_isEmpty(*token))
        storeToken(kFCMTokenKey, *token);
}

void QKNotificationManager::handleNotification(const QVariantMap& userInfo) {
    handleNotification(userInfo, true);
}

void QKNotificationManager::handleNotification(const QVariantMap& userInfo, bool fromForeground) {
    handleNotification(userInfo, fromForeground, Application::state());
}

void QKNotificationManager::handleNotification(const QVariantMap& userInfo, bool fromForeground,
                                               Application::State state) {
    if (CloudServices* services = cloudServices())
        services->messaging().appDidReceiveMessage(userInfo);
    // The platform's user information is keyed by text already, so no key can empty the payload.
    const QKNotification notification(userInfo);
    switch (state) {
    case Application::State::Background:
        return;
    case Application::State::Inactive:
        // A phone is inactive while the tap on a notification opens the application. A desktop window is
        // inactive whenever another one has the focus: a delivery then waits in the notification list for
        // its tap, which opens it; opening it here too would open it unasked, and twice.
    case Application::State::Active:
        // Arriving in front it only shows its banner; the tap on the banner opens it.
        if (!fromForeground)
            openNotification(notification);
        return;
    }
}

bool QKNotificationManager::openNotification(const std::optional<QKNotification>& notification) {
    if (!notification || !notification->qk_notificationType)
        return false;
    switch (*notification->qk_notificationType) {
    case QKNotification::QKNotificationType::promoteURL:
        // A payload's link opens only when the allow-list lets it; either way the notification is handled.
        if (notification->qk_promoteURL && platform::ui::UrlOpener::canOpen(*notification->qk_promoteURL))
            QKGUIManager::showExternalBrowserURL(notification->qk_promoteURL);
        return true;
    }
    return false;
}

void QKNotificationManager::didReceiveNotificationResponse(const QVariantMap& userInfo,
                                                           std::function<void()> completion) {
    // The tap brings the application in front; the desktop reports the activation only later, so a state
    // still in the background counts as being opened through the notification.
    const Application::State state = Application::state();
    handleNotification(userInfo, false,
                       state == Application::State::Background ? Application::State::Inactive : state);
    if (completion)
        completion();
}

void QKNotificationManager::willPresentNotification(const QVariantMap&,
                                                    std::function<void(Settings::Options)> completion) {
    if (completion)
        completion(kAllKinds);
}

void QKNotificationManager::didReceiveRegistrationToken(const QString& token) {
    didReceiveFCMToken(token);
}

bool QKNotificationManager::isRemoteNotificationEnabled() {
    CloudServices* services = CloudServices::shared();
    if (!services || !services->push().isRegisteredForRemoteNotifications())
        return false;
    return services->push().notificationSettings().types != 0;
}

void QKNotificationManager::clearBadgeNumber() {
    setBadgeNumber(0);
}

void QKNotificationManager::setBadgeNumber(int number) {
    if (CloudServices* services = cloudServices())
        services->push().setApplicationIconBadgeNumber(number);
}

void QKNotificationManager::resetBadgeNumber() {
    setBadgeNumber(0);
}
