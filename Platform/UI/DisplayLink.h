#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <functional>

namespace platform::ui {

// A callback on every frame (60 a second) on the main loop, with the frame's time in seconds. It runs from
// start() until invalidate() or its destruction.
class DisplayLink {
public:
    static constexpr int kFrameMilliseconds = 16;

    explicit DisplayLink(std::function<void(double seconds)> tick);
    ~DisplayLink();
    DisplayLink(const DisplayLink&) = delete;
    DisplayLink& operator=(const DisplayLink&) = delete;

    void start();
    void invalidate();
    bool isRunning() const { return m_timer.isActive(); }
    // The time of the last frame, in seconds on a steady clock.
    double timestamp() const { return m_timestamp; }
    // That steady clock's time now.
    static double now();

private:
    std::function<void(double)> m_tick;
    QTimer m_timer;
    double m_timestamp = 0;
};

} // namespace platform::ui
