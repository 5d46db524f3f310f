#pragma once

#include "Platform/UI/DisplayLink.h"

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

#include <functional>

namespace platform::ui {

// One running interface animation: a frame on every tick of the current clock (see Clock), so that a test
// moves it on with its clock. It belongs to its context and deletes itself once it has stopped.
class AnimationRun : public QObject {
    Q_OBJECT
public:
    AnimationRun(QObject* context, double seconds, QEasingCurve curve, std::function<void(qreal)> step,
                 std::function<void()> done);

    bool isRunning() const { return m_running; }
    // Jumps to the end: step(1), then done.
    void finish();
    // Stops where it is, without done.
    void stop();

private:
    void frame(double now);
    void end();

    double m_start = 0;
    double m_seconds = 0;
    QEasingCurve m_curve;
    std::function<void(qreal)> m_step;
    std::function<void()> m_done;
    DisplayLink m_link;
    Timer m_end;
    bool m_running = false;
};

// Short interface animations on the main loop. Tests switch them off, so that every animated change lands at
// once and in the same order as an animated one.
class Animation {
public:
    static constexpr int kTransitionMs = 250; // push, pop, present, dismiss
    static constexpr int kFadeMs = 200;       // overlays and toasts

    static bool enabled();
    static void setEnabled(bool enabled);

    // Calls step with the progress (0 to 1, eased) over the duration, the first time at once, then done. With
    // animations off, a zero duration or animated false, step(1) and done run at once and the answer is null.
    // The animation stops without calling done when context goes away.
    static QPointer<AnimationRun> run(QObject* context, int ms, bool animated, std::function<void(qreal)> step,
                                      std::function<void()> done = {},
                                      QEasingCurve curve = QEasingCurve::OutCubic);
    // Jumps a running animation to its end (step(1), then done).
    static void finish(const QPointer<AnimationRun>& animation);
};

} // namespace platform::ui
