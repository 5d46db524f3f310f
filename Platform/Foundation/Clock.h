#pragma once

#include <functional>
#include <memory>

class QObject;

namespace platform {

// The time the interface keeps, in seconds, and the waits its timers make on it. A run keeps the system's
// steady time and waits on the main loop. A test installs a clock whose time moves only when the test moves
// it (ManualClock), so a text that stays five seconds is read out without five seconds of waiting. A wait
// belongs to the clock that was current when it began.
class Clock {
public:
    // One wait on a clock: a single call or a repeating one. Its destruction cancels it.
    class Wait {
    public:
        virtual ~Wait() = default;
        // Stops the calls; safe from inside the call itself.
        virtual void cancel() = 0;
        virtual bool isActive() const = 0;
    };

    virtual ~Clock() = default;

    virtual double now() const = 0;
    // Calls fire after the seconds, and again every `seconds` when it repeats, until the wait is cancelled.
    virtual std::unique_ptr<Wait> start(double seconds, bool repeats, std::function<void()> fire) = 0;
    // Calls fire once after the seconds unless the context is gone by then.
    virtual void singleShot(double seconds, QObject* context, std::function<void()> fire) = 0;

    // The installed clock; the system's when none is.
    static Clock& current();

protected:
    // Makes the clock current (null: the system's) and answers the one it replaces.
    static Clock* install(Clock* clock);
};

} // namespace platform
