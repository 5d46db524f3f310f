#pragma once

#include "Platform/UI/DisplayLink.h"
#include "Platform/UI/Label.h"

#include <functional>

// The exam clock: a label that counts evenly from one number to another over a time, showing each frame's
// value through its format, and tells its completion when it arrives. Frames come from the display link; the
// time is read from a clock that can be replaced, so a test can run an exam's time out without waiting.
class QRVExamTimeCountingLabel : public platform::ui::Label {
    Q_OBJECT
public:
    // Seconds on a steady clock.
    using Clock = std::function<double()>;

    explicit QRVExamTimeCountingLabel(QWidget* parent = nullptr);
    ~QRVExamTimeCountingLabel() override;

    // The text of a value; without one, the value with six decimals.
    std::function<QString(double value)> formatBlock;
    // Called once when the count arrives, not when it is stopped.
    std::function<void()> completionBlock;

    // Empty: the steady system clock.
    void setClock(Clock clock);

    // Starts again from start; a time of 0 or less arrives at once.
    void countFrom(double start, double end, double seconds);
    // Stops where the count is, without the completion.
    void stop();
    bool isCounting() const { return m_link.isRunning(); }
    double currentValue() const { return m_value; }

private:
    double now() const;
    void tick();
    void display(double value);

    platform::ui::DisplayLink m_link;
    Clock m_clock;
    double m_startTime = 0;
    double m_start = 0;
    double m_end = 0;
    double m_seconds = 0;
    double m_value = 0;
};
