#pragma once

#include <QTimer>

#include <functional>

class QObject;

namespace platform::ui {

// A timer on the main loop: one-shot or repeating, stopped by invalidate() or by its destruction.
class Timer {
public:
    Timer() = default;
    ~Timer() = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void start(double seconds, bool repeats, std::function<void()> fire);
    void invalidate() { m_timer.stop(); }
    bool isValid() const { return m_timer.isActive(); }

    // Fires once after the time unless the context is gone by then (the screen holds itself weakly).
    static void singleShot(double seconds, QObject* context, std::function<void()> fire);

private:
    QTimer m_timer;
    QMetaObject::Connection m_connection;
};

} // namespace platform::ui
