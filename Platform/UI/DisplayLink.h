#pragma once

#include "Platform/UI/Timer.h"

#include <functional>

namespace platform::ui {

// A callback on every frame (60 a second) of the current clock (see Clock), with the frame's time in
// seconds. It runs from start() until invalidate() or its destruction.
class DisplayLink {
public:
    static constexpr int kFrameMilliseconds = 16;

    explicit DisplayLink(std::function<void(double seconds)> tick);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void start();
    void invalidate();
    bool isRunning() const { return m_timer.isValid(); }
    // The time of the last frame.
    double timestamp() const { return m_timestamp; }
    // The current clock's time now.
    static double now();

private:
    std::function<void(double)> m_tick;
    Timer m_timer;
    double m_timestamp = 0;
};

} // namespace platform::ui
