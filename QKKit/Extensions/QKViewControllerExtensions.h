#pragma once

#include <functional>
#include <memory>

namespace platform::ui {
class PageViewController;
class ScrollView;
class ViewController;
} // namespace platform::ui

// Operations on any screen.
class QKViewControllerExtensions {
public:
    // Makes the screen the key window's root and the window key and visible (nothing without a key window),
    // then calls the completion. The calling screen plays no part; the change is never animated.
    static void presentViewControllerAsRoot(platform::ui::ViewController* self,
                                            std::unique_ptr<platform::ui::ViewController> viewController,
                                            bool animated, const std::function<void()>& completion = {});

    // The back swipe from the left edge wins over paging and over a list's own drag. The platform's gesture
    // arbiter already offers every drag to the edge swipes first and hands it to a page or list only when the
    // back swipe does not take it (or its delegate refuses it), so nothing needs linking; screens still call
    // these to say what they rely on.
    static void qk_configurePopBackGesturePriorityWith(platform::ui::ViewController* self,
                                                       platform::ui::PageViewController* pageViewController);
    static void qk_configurePopBackGesturePriorityWith(platform::ui::ViewController* self,
                                                       platform::ui::ScrollView* scrollView);
};
