/*
 * Makes a screen the key window's root, and keeps two empty hooks for back-swipe priority. The
 * calling screen and the animation flag are both ignored, and the completion runs synchronously
 * before the call returns.
 */
#include "QKKit/Extensions/QKViewControllerExtensions.h"

#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

using platform::ui::Window;

void QKViewControllerExtensions::presentViewControllerAsRoot(
    platform::ui::ViewController* self, std::unique_ptr<platform::ui::ViewController> viewController,
    bool animated, const std::function<void()>& completion) {
    Q_UNUSED(self);
    Q_UNUSED(animated);
    // The window takes ownership of the screen. With no key window or an empty pointer, the screen
    // is destroyed with the unique_ptr when the call ends, and the completion still runs.
    if (Window* window = Window::keyWindow(); window && viewController) {
        window->setRootViewController(std::move(viewController));
        window->makeKeyAndVisible();
    }
    if (completion)
        completion();
}

void QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(platform::ui::ViewController*,
                                                                        platform::ui::PageViewController*) {}

void QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(platform::ui::ViewController*,
                                                                        platform::ui::ScrollView*) {}
