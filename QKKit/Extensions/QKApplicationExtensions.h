#pragma once

namespace platform::ui {
class ViewController;
}

// Application-wide look-ups.
class QKApplicationExtensions {
public:
    // From the key window's root: a navigation controller's visible screen, a tab bar controller's selected
    // screen, a presented screen, as long as there is one. Null without a key window or root.
    static platform::ui::ViewController* topMostViewController();
};
