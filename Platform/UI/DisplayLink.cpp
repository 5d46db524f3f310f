/*
 * Wraps a Timer that, every frame, stamps the current clock's time and passes it to the tick
 * callback.
 */
#include "Platform/UI/DisplayLink.h"

namespace platform::ui {

double DisplayLink::now() {
    return Clock::current().now();
}

DisplayLink::DisplayLink(std::function<void(double)> tick) : m_tick(std::move(tick)) {}

DisplayLink::~DisplayLink() = default;

void DisplayLink::start() {
    m_timestamp = now();
    // The interval is in seconds: 16 / 1000.0 gives 0.016.
    m_timer.start(kFrameMilliseconds / 1000.0, true, [this] {
        m_timestamp = now();
        if (m_tick)
            m_tick(m_timestamp);
    });
}

void DisplayLink::invalidate() {
    m_timer.invalidate();
}

} // namespace platform::ui
