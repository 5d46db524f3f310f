#include "Platform/UI/DisplayLink.h"

namespace platform::ui {

double DisplayLink::now() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1e9;
}

DisplayLink::DisplayLink(std::function<void(double)> tick) : m_tick(std::move(tick)) {
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kFrameMilliseconds);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        m_timestamp = now();
        if (m_tick)
            m_tick(m_timestamp);
    });
}

DisplayLink::~DisplayLink() {
    m_timer.stop();
}

void DisplayLink::start() {
    m_timestamp = now();
    m_timer.start();
}

void DisplayLink::invalidate() {
    m_timer.stop();
}

} // namespace platform::ui
