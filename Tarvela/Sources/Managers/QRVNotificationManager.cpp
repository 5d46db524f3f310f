#include "Managers/QRVNotificationManager.h"

#include "Common/QRVGAIEventName.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"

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

    switch (action.value()) {
    case QRVActionType::internalContent:
    case QRVActionType::guidingOnThi3Buoc:
        m_notificationWillBeHandleLater = notification;
        // During start-up the splash and the first-run picker lead to the tab bar themselves, after the
        // tracking card and the ad start, which a tab bar made here would skip. A running exam is never
        // thrown away without the learner's word: the content opens when the dashboard next appears.
        if (!isStartUpRouting() && !isExamRunning())
            QRVGUIManager::showRootViewController();
        break;
    case QRVActionType::externalBrowserURL:
        QRVGUIManager::handleAction(notification.get(), std::make_shared<QRVPresentingConfiguration>(
                                                            QKCommonPresentingSource::asRootViewController,
                                                            nullptr, QRVSceneSource::notificationPush));
        break;
    case QRVActionType::advertisingContact:
        QRVGUIManager::showExternalBrowserURL(QRVGUIManager::advertisingRateCardURL());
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
    QRVGUIManager::handleAction(notification.get(), std::make_shared<QRVPresentingConfiguration>(
                                                        QKCommonPresentingSource::navigationEmbedded, from,
                                                        QRVSceneSource::notificationPush));
    return true;
}

namespace {

bool holdsRunningExam(const platform::ui::ViewController* screen) {
    if (!screen)
        return false;
    if (const auto* exam = qobject_cast<const QRVExamTakingMasterV2ViewController*>(screen))
        if (exam->examStarted() && !exam->isDidGradingExam())
            return true;
    for (const platform::ui::ViewController* child : screen->childViewControllers())
        if (holdsRunningExam(child))
            return true;
    return holdsRunningExam(screen->presentedViewController());
}

} // namespace

bool QRVNotificationManager::isExamRunning() {
    const platform::ui::Window* window = platform::ui::Window::keyWindow();
    return window && holdsRunningExam(window->rootViewController());
}

bool QRVNotificationManager::isStartUpRouting() {
    const platform::ui::Window* window = platform::ui::Window::keyWindow();
    platform::ui::ViewController* root = window ? window->rootViewController() : nullptr;
    if (!root)
        return false;
    if (qobject_cast<QRVSplashScreenViewController*>(root))
        return true;
    if (const auto* navigation = qobject_cast<platform::ui::NavigationController*>(root)) {
        const QList<platform::ui::ViewController*> screens = navigation->viewControllers();
        if (!screens.isEmpty())
            if (const auto* picker = qobject_cast<QRVLicensePickerViewController*>(screens.first()))
                return picker->isFirstTime();
    }
    return false;
}
