#pragma once

#include "Platform/Foundation/Clock.h"

#include <functional>
#include <memory>

class QObject;

namespace platform::ui {

// A timer on the current clock (see Clock): one-shot or repeating, stopped by invalidate() or by its
// destruction.
class Timer {
public:
    Timer();
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(double seconds, bool repeats, std::function<void()> fire);
    void invalidate();
    bool isValid() const { return m_wait && m_wait->isActive(); }

    // Fires once after the time unless the context is gone by then (the screen holds itself weakly).
    static void singleShot(double seconds, QObject* context, std::function<void()> fire);

private:
    std::unique_ptr<Clock::Wait> m_wait;
};

} // namespace platform::ui
