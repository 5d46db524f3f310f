/*
 * Drives the label from a display link: countFrom shows the start value and starts frames, each
 * frame interpolates by elapsed clock time, and the last shows the end and runs the completion.
 */
#include "Platform/UI/CountingLabel.h"

namespace platform::ui {

CountingLabel::CountingLabel(QWidget* parent) : Label(parent), m_link([this](double) { tick(); }) {}

CountingLabel::~CountingLabel() = default;

void CountingLabel::countFrom(double start, double end, double seconds) {
    m_start = start;
    m_end = end;
    m_seconds = seconds;
    m_link.invalidate();
    display(start);
    // With no time, tick takes elapsed as 0, which is not below seconds, so it shows the end and
    // completes at once.
    if (seconds <= 0) {
        tick();
        return;
    }
    m_startTime = DisplayLink::now();
    m_link.start();
}

void CountingLabel::stop() {
    m_link.invalidate();
}

void CountingLabel::tick() {
    // Linear: from 0 to 10 over 2 s, 0.5 s elapsed shows 2.5; the guard keeps a zero time out of
    // the division.
    const double elapsed = m_seconds > 0 ? DisplayLink::now() - m_startTime : 0;
    if (elapsed < m_seconds) {
        display(m_start + (m_end - m_start) * elapsed / m_seconds);
        return;
    }
    m_link.invalidate();
    display(m_end);
    // The completion may close the screen that holds the label.
    if (std::function<void()> done = completionBlock)
        done();
}

void CountingLabel::display(double value) {
    m_value = value;
    setText(formatBlock ? formatBlock(value) : QString::asprintf("%f", value));
}

} // namespace platform::ui
