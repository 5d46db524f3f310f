#include "Managers/QRVNotificationManager.h"

#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVNotificationRouting.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"

#include <memory>

namespace {

std::unique_ptr<QRVNotificationManager>& instance() {
    static std::unique_ptr<QRVNotificationManager> manager;
    return manager;
}

} // namespace

QRVNotificationManager& QRVNotificationManager::shared() {
    auto& manager = instance();
    if (!manager)
        manager.reset(new QRVNotificationManager());
    return *manager;
}

void QRVNotificationManager::resetShared() {
    auto& manager = instance();
    if (manager)
        manager->resignDelegates();
    manager.reset();
}

bool QRVNotificationManager::openNotification(const std::optional<QKNotification>& notification) {
    if (!notification)
        return false;
    if (notification->payload) {
        const QVariant action = notification->payload->value(QStringLiteral("actionType"));
        if (action.typeId() == QMetaType::QString)
            if (const auto actionType = QRVActionType::fromRawValue(action.toString()))
                return route(std::make_shared<QRVNotification>(*notification, *actionType));
    }
    return QKNotificationManager::openNotification(notification);
}

bool QRVNotificationManager::route(const std::shared_ptr<QRVNotification>& notification) {
    if (!notification || !notification->actionType)
        return false;
    const QRVActionType action = *notification->actionType;
    if (auto* services = platform::cloud::CloudServices::shared())
        if (const auto name =
                QRVGAIEventName::noti_ClickOnPush(action.rawValue(), notification->documentID).eventName())
            services->analytics().logEvent(*name);

    QRVNotificationRouting* routing = QRVNotificationRouting::installed();
    switch (action.value()) {
    case QRVActionType::internalContent:
    case QRVActionType::guidingOnThi3Buoc:
        m_notificationWillBeHandleLater = notification;
        // During start-up the splash and the first-run picker lead to the tab bar themselves, after the
        // tracking card and the ad start, which a tab bar made here would skip. A running exam is never
        // thrown away without the learner's word: the content opens when the dashboard next appears.
        if (routing && !routing->isStartUpRouting() && !routing->isExamRunning())
            routing->showRootViewController();
        break;
    case QRVActionType::externalBrowserURL:
        if (routing)
            routing->open(*notification, nullptr);
        break;
    case QRVActionType::advertisingContact:
        if (routing)
            routing->showAdvertisingContact();
        break;
    }
    return true;
}

bool QRVNotificationManager::handlePendingNotification(platform::ui::ViewController* from) {
    if (!m_notificationWillBeHandleLater)
        return false;
    // Forgotten before it is followed, so a screen the hub shows cannot open it a second time.
    const std::shared_ptr<QRVNotification> notification = std::move(m_notificationWillBeHandleLater);
    m_notificationWillBeHandleLater.reset();
    if (QRVNotificationRouting* routing = QRVNotificationRouting::installed())
        routing->open(*notification, from);
    return true;
}
