#pragma once

#include <QEasingCurve>
#include <QPointer>
#include <QVariantAnimation>

#include <functional>

class QObject;

namespace platform::ui {

// Short interface animations on the main loop. Tests switch them off, so that every animated change lands at
// once and in the same order as an animated one.
class Animation {
public:
    static constexpr int kTransitionMs = 250; // push, pop, present, dismiss
    static constexpr int kFadeMs = 200;       // overlays and toasts

    static bool enabled();
    static void setEnabled(bool enabled);

    // Calls step with the progress (0 to 1, eased) over the duration, then done. With animations off, a zero
    // duration or animated false, step(1) and done run at once and the answer is null. The animation stops
    // without calling done when context goes away.
    static QPointer<QVariantAnimation> run(QObject* context, int ms, bool animated,
                                           std::function<void(qreal)> step, std::function<void()> done = {},
                                           QEasingCurve curve = QEasingCurve::OutCubic);
    // Jumps a running animation to its end (step(1), then done).
    static void finish(const QPointer<QVariantAnimation>& animation);
};

} // namespace platform::ui
