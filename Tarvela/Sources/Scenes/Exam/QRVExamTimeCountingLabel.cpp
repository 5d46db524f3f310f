#include "Scenes/Exam/QRVExamTimeCountingLabel.h"

#include <QElapsedTimer>

namespace {

double steadySeconds() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.nsecsElapsed() / 1e9;
}

} // namespace

QRVExamTimeCountingLabel::QRVExamTimeCountingLabel(QWidget* parent)
    : platform::ui::Label(parent), m_link([this](double) { tick(); }) {}

QRVExamTimeCountingLabel::~QRVExamTimeCountingLabel() = default;

void QRVExamTimeCountingLabel::setClock(Clock clock) {
    m_clock = std::move(clock);
}

double QRVExamTimeCountingLabel::now() const {
    return m_clock ? m_clock() : steadySeconds();
}

void QRVExamTimeCountingLabel::countFrom(double start, double end, double seconds) {
    m_start = start;
    m_end = end;
    m_seconds = seconds;
    m_link.invalidate();
    display(start);
    if (seconds <= 0) {
        tick();
        return;
    }
    m_startTime = now();
    m_link.start();
}

void QRVExamTimeCountingLabel::stop() {
    m_link.invalidate();
}

void QRVExamTimeCountingLabel::tick() {
    const double elapsed = m_seconds > 0 ? now() - m_startTime : 0;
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

void QRVExamTimeCountingLabel::display(double value) {
    m_value = value;
    setText(formatBlock ? formatBlock(value) : QString::asprintf("%f", value));
}
