/*
 * Wraps a Clock wait. Starting replaces any running wait, and the static helper leaves scheduling
 * to the clock.
 */
#include "Platform/UI/Timer.h"

namespace platform::ui {

Timer::Timer() = default;

Timer::~Timer() = default;

void Timer::start(double seconds, bool repeats, std::function<void()> fire) {
    // Cancels the previous wait first, so a restart never leaves two waits firing.
    invalidate();
    m_wait = Clock::current().start(seconds, repeats, [fire = std::move(fire)] {
        // An empty function is tolerated, and the wait then fires with no effect.
        if (fire)
            fire();
    });
}

void Timer::invalidate() {
    if (m_wait)
        m_wait->cancel();
}

void Timer::singleShot(double seconds, QObject* context, std::function<void()> fire) {
    // With no context or no function, nothing is scheduled.
    if (!context || !fire)
        return;
    Clock::current().singleShot(seconds, context, std::move(fire));
}

} // namespace platform::ui
