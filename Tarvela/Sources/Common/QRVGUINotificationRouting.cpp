/*
 * Implements the notification routing hooks on top of the navigation hub. The routing object
 * registers itself during static initialisation. It reports two window states to the router:
 * start-up, meaning the splash screen or the first-time licence picker is the root; and a running
 * exam anywhere in the screen tree. It sends tapped notifications to the hub's action handling,
 * with a configuration built from the opening screen. It also opens the advertising rate card in
 * the outside browser.
 */
#include "Common/QRVGUINotificationRouting.h"

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Managers/QRVNotification.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"

#include <memory>

namespace {

// Searches depth first, through the screen itself, then its child screens, then the chain of
// presented screens. An exam counts as running once it has started and until it is graded.
bool holdsRunningExam(const platform::ui::ViewController* screen) {
    if (!screen)
        return false;
    if (const auto* exam = qobject_cast<const QRVExamTakingMasterV2ViewController*>(screen))
        if (exam->examStarted() && !exam->isDidGradingExam())
            return true;
    for (const platform::ui::ViewController* child : screen->childViewControllers())
        if (holdsRunningExam(child))
            return true;
    // The presented chain ends at a null screen, which returns false.
    return holdsRunningExam(screen->presentedViewController());
}

// Installed as soon as the interface is loaded, so every program that has the screens routes pushes to them.
[[maybe_unused]] const bool installed = [] {
    // Runs while this file's statics are initialised, before main. The bool only gives the lambda
    // somewhere to run.
    QRVNotificationRouting::install(std::make_unique<QRVGUINotificationRouting>());
    return true;
}();

} // namespace

// False with no key window or no root. True for the splash screen. For a navigation root, the
// answer is the first-time flag of the licence picker, and only when the picker is the first
// screen in the stack.
bool QRVGUINotificationRouting::isStartUpRouting() const {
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

bool QRVGUINotificationRouting::isExamRunning() const {
    const platform::ui::Window* window = platform::ui::Window::keyWindow();
    return window && holdsRunningExam(window->rootViewController());
}

void QRVGUINotificationRouting::showRootViewController() {
    QRVGUIManager::showRootViewController();
}

void QRVGUINotificationRouting::open(const QRVNotification& notification, platform::ui::ViewController* from) {
    // With an opening screen the source is navigationEmbedded; without one, the notification's
    // screen becomes the window's root. In both cases the scene source records a push
    // notification.
    QRVGUIManager::handleAction(
        &notification, std::make_shared<QRVPresentingConfiguration>(
                           from ? QKCommonPresentingSource::navigationEmbedded
                                : QKCommonPresentingSource::asRootViewController,
                           from, QRVSceneSource::notificationPush));
}

void QRVGUINotificationRouting::showAdvertisingContact() {
    QRVGUIManager::showExternalBrowserURL(QRVGUIManager::advertisingRateCardURL());
}
