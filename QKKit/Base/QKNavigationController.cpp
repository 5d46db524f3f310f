/*
 * Makes the navigation controller the delegate of its own back-swipe recognizer and lets that
 * swipe begin only when a screen lies below the top one and the top screen agrees. Every other
 * recognizer may always begin.
 */
#include "QKKit/Base/QKNavigationController.h"

#include "QKKit/Base/QKPopBackGestureHandleable.h"

QKNavigationController::QKNavigationController(std::unique_ptr<platform::ui::ViewController> root,
                                               QObject* parent)
    : platform::ui::NavigationController(std::move(root), parent) {}

void QKNavigationController::viewDidLoad() {
    platform::ui::NavigationController::viewDidLoad();
    // The delegate is set only once the view has loaded. If there is no recognizer, nothing is
    // delegated.
    if (platform::ui::GestureRecognizer* pop = interactivePopGestureRecognizer())
        pop->setDelegate(this);
}

bool QKNavigationController::gestureRecognizerShouldBegin(platform::ui::GestureRecognizer* recognizer) {
    platform::ui::GestureRecognizer* pop = isViewLoaded() ? interactivePopGestureRecognizer() : nullptr;
    if (!pop || recognizer != pop)
        return true;
    const QList<platform::ui::ViewController*> stack = viewControllers();
    // A lone root screen has nowhere to go back to.
    if (stack.size() <= 1)
        return false;
    auto* top = dynamic_cast<QKPopBackGestureHandleable*>(stack.last());
    // A top screen that does not implement QKPopBackGestureHandleable blocks the swipe;
    // QKViewController answers true by default.
    return top && top->shouldReceivePopBackGesture();
}
