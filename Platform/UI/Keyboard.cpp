/*
 * Emulates the on-screen keyboard's notifications from focus changes. install hooks the
 * application's focus signal, and each move of focus into or out of the text inputs posts a "will"
 * notification at once and the matching "did" notification after the animation duration. A shared
 * shown flag keeps repeated focus moves between text inputs from posting again. A generation
 * counter drops a "did" notification that a newer change has overtaken.
 */
#include "Platform/UI/Keyboard.h"

#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Animation.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>

namespace platform::ui {

namespace {

bool g_shown = false;
int g_generation = 0; // a newer change makes a pending "did" notification stale

QVariantMap userInfo(const QWidget* input, bool showing) {
    const QWidget* window = input ? input->window() : nullptr;
    const QSizeF size = window ? QSizeF(window->size()) : QSizeF();
    // Shown: a band of no height on the bottom edge; hidden: the same band below the window.
    const QRectF frame(0, size.height() + (showing ? 0 : 1), size.width(), 0);
    return {{Keyboard::FrameEndUserInfoKey, frame},
            {Keyboard::AnimationDurationUserInfoKey, Keyboard::kAnimationDuration}};
}

void post(bool showing, const QWidget* input) {
    const QVariantMap info = userInfo(input, showing);
    // Bumping the generation makes any timer still pending from the previous change see a mismatch
    // and stay silent. For example, a hide followed by a show within 0.25 s posts only the show's
    // "did" notification.
    const int generation = ++g_generation;
    g_shown = showing;
    auto& center = platform::NotificationCenter::defaultCenter();
    center.post(showing ? Keyboard::WillShowNotification : Keyboard::WillHideNotification, nullptr, info);
    // With animations off, the "did" notification still waits for the next pass of the event loop
    // rather than arriving inside this call.
    const int delay = Animation::enabled() ? int(Keyboard::kAnimationDuration * 1000) : 0;
    QTimer::singleShot(delay, qApp, [generation, showing, info] {
        if (generation != g_generation)
            return;
        platform::NotificationCenter::defaultCenter().post(
            showing ? Keyboard::DidShowNotification : Keyboard::DidHideNotification, nullptr, info);
    });
}

} // namespace

bool Keyboard::isTextInput(const QWidget* widget) {
    if (!widget || !widget->isEnabled())
        return false;
    if (auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    // Spin boxes count as text inputs whenever they are enabled, whatever their read-only state.
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

bool Keyboard::isShown() {
    return g_shown;
}

void Keyboard::install() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QApplication::focusChanged, qApp, [](QWidget*, QWidget* now) {
        const bool wantsKeyboard = isTextInput(now);
        if (wantsKeyboard && !g_shown)
            post(true, now);
        else if (!wantsKeyboard && g_shown)
            post(false, now ? now : QApplication::activeWindow());
    });
}

} // namespace platform::ui
