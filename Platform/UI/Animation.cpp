/*
 * Runs eased animations off a display link and an end timer, behind a process-wide switch. Run
 * either completes at once or creates an AnimationRun parented to the context. From then on, frame
 * turns clock time into clamped progress, and end stops both clocks, then calls step(1) and done.
 */
#include "Platform/UI/Animation.h"

namespace platform::ui {

namespace {
// Read by every run call; changing it affects later calls, not runs already going.
bool g_enabled = true;
}

AnimationRun::AnimationRun(QObject* context, double seconds, QEasingCurve curve,
                           std::function<void(qreal)> step, std::function<void()> done)
    : QObject(context), m_seconds(seconds), m_curve(std::move(curve)), m_step(std::move(step)),
      m_done(std::move(done)), m_link([this](double now) { frame(now); }) {
    m_running = true;
    m_start = DisplayLink::now();
    m_link.start();
    // The last frame falls at the end itself, not at the first tick after it.
    m_end.start(seconds, false, [this] { finish(); });
    // The first step happens inside the constructor at t = 0, before run returns.
    frame(m_start);
}

void AnimationRun::frame(double now) {
    if (!m_running)
        return;
    // Example: a start of 10.0, 0.25 seconds and now at 10.125 give t = 0.5; any tick from 10.25
    // on ends the run instead of stepping.
    const double t = std::clamp((now - m_start) / m_seconds, 0.0, 1.0);
    if (t >= 1.0) {
        end();
        return;
    }
    // A copy: the call may end the context, and this with it.
    if (const std::function<void(qreal)> step = m_step)
        step(m_curve.valueForProgress(t));
}

void AnimationRun::finish() {
    // The guard makes finish do nothing once the run has ended or been stopped.
    if (m_running)
        end();
}

void AnimationRun::stop() {
    if (!m_running)
        return;
    m_running = false;
    m_link.invalidate();
    m_end.invalidate();
    deleteLater();
}

void AnimationRun::end() {
    m_running = false;
    m_link.invalidate();
    m_end.invalidate();
    // The calls may end the context, and this with it.
    QPointer<AnimationRun> self(this);
    // Moved out first so done is held locally even if this object is destroyed while step runs.
    const std::function<void()> done = std::move(m_done);
    if (const std::function<void(qreal)> step = m_step)
        step(1.0);
    if (done && self)
        done();
    if (self)
        deleteLater();
}

bool Animation::enabled() {
    return g_enabled;
}

void Animation::setEnabled(bool enabled) {
    g_enabled = enabled;
}

QPointer<AnimationRun> Animation::run(QObject* context, int ms, bool animated, std::function<void(qreal)> step,
                                      std::function<void()> done, QEasingCurve curve) {
    // A null context takes the immediate path too, since a run needs a parent to belong to.
    if (!animated || !g_enabled || ms <= 0 || !context) {
        if (step)
            step(1.0);
        if (done)
            done();
        return nullptr;
    }
    // Example: 250 ms becomes 0.25 seconds. The returned pointer turns null once the run deletes
    // itself or its context goes.
    return new AnimationRun(context, ms / 1000.0, std::move(curve), std::move(step), std::move(done));
}

void Animation::finish(const QPointer<AnimationRun>& animation) {
    if (animation)
        animation->finish();
}

} // namespace platform::ui
