#include "Platform/UI/Timer.h"

namespace platform::ui {

void Timer::start(double seconds, bool repeats, std::function<void()> fire) {
    m_timer.stop();
    QObject::disconnect(m_connection);
    m_timer.setSingleShot(!repeats);
    m_timer.setInterval(std::max(0, int(seconds * 1000)));
    m_connection = QObject::connect(&m_timer, &QTimer::timeout, [fire = std::move(fire)] {
        if (fire)
            fire();
    });
    m_timer.start();
}

void Timer::singleShot(double seconds, QObject* context, std::function<void()> fire) {
    if (!context || !fire)
        return;
    QTimer::singleShot(std::max(0, int(seconds * 1000)), context, std::move(fire));
}

} // namespace platform::ui
