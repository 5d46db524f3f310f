#pragma once

#include <QString>

class QWidget;

namespace platform::ui {

// The on-screen keyboard's notifications, posted through the process-wide notification centre when a text
// input gains the focus (show) and when the focus leaves the text inputs (hide). A desktop types on its own
// keyboard, so the keyboard's end frame is the window's bottom edge: full width, no height. The user
// information holds the end frame (a QRectF in window points) and the animation duration (seconds, a double).
class Keyboard {
public:
    static inline const QString WillShowNotification = QStringLiteral("UIKeyboardWillShowNotification");
    static inline const QString DidShowNotification = QStringLiteral("UIKeyboardDidShowNotification");
    static inline const QString WillHideNotification = QStringLiteral("UIKeyboardWillHideNotification");
    static inline const QString DidHideNotification = QStringLiteral("UIKeyboardDidHideNotification");
    static inline const QString FrameEndUserInfoKey = QStringLiteral("UIKeyboardFrameEndUserInfoKey");
    static inline const QString AnimationDurationUserInfoKey =
        QStringLiteral("UIKeyboardAnimationDurationUserInfoKey");
    static constexpr double kAnimationDuration = 0.25;

    // Starts watching the focus; the window does it, more calls do nothing.
    static void install();
    static bool isTextInput(const QWidget* widget);
    static bool isShown();
};

} // namespace platform::ui
