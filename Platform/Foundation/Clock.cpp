/*
 * Provides the default Clock: steady time from QElapsedTimer and waits on QTimer. current answers
 * the installed clock when there is one, else this one. install swaps the pointer and returns the
 * old one so a test can restore it.
 */
#include "Platform/Foundation/Clock.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform {

namespace {

int milliseconds(double seconds) {
    // The result is truncated and never negative: 0.0004 s gives 0 ms, and -2 s gives 0.
    return std::max(0, int(seconds * 1000));
}

class SystemWait final : public Clock::Wait {
public:
    SystemWait(double seconds, bool repeats, std::function<void()> fire) {
        m_timer.setSingleShot(!repeats);
        m_timer.setTimerType(Qt::PreciseTimer); // never shorter than asked
        m_timer.setInterval(milliseconds(seconds));
        // The connection's context is the timer itself, so destroying the Wait destroys the timer
        // and the connection, and fire never runs afterwards.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(fire));
        m_timer.start();
    }
    void cancel() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

// Steady time since the first reading, waits on the main loop's timers.
class SystemClock final : public Clock {
public:
    double now() const override {
        // The origin starts at the first call to now(), so times count from the first reading.
        static const QElapsedTimer origin = [] {
            QElapsedTimer t;
            t.start();
            return t;
        }();
        return origin.nsecsElapsed() / 1e9;
    }
    std::unique_ptr<Wait> start(double seconds, bool repeats, std::function<void()> fire) override {
        return std::make_unique<SystemWait>(seconds, repeats, std::move(fire));
    }
    void singleShot(double seconds, QObject* context, std::function<void()> fire) override {
        // Qt skips the call when context has been destroyed before the timeout.
        QTimer::singleShot(milliseconds(seconds), context, std::move(fire));
    }
};

SystemClock& systemClock() {
    static SystemClock clock;
    return clock;
}

// The installed clock is not owned here; its installer keeps it alive.
Clock* installed = nullptr;

} // namespace

Clock& Clock::current() {
    return installed ? *installed : systemClock();
}

Clock* Clock::install(Clock* clock) {
    return std::exchange(installed, clock);
}

} // namespace platform
