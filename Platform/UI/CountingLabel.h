#pragma once

#include "Platform/UI/DisplayLink.h"
#include "Platform/UI/Label.h"

#include <functional>

namespace platform::ui {

// A label that counts from one number to another over a time, evenly, showing each frame's value through
// its format, and tells its completion when it arrives. Frames and time come from the current clock (see
// Clock), so a test runs a count out by moving its clock on. The exam clock counts the elapsed seconds and
// formats the time left.
class CountingLabel : public Label {
    Q_OBJECT
public:
    explicit CountingLabel(QWidget* parent = nullptr);
    ~CountingLabel() override;

    // The text of a value; without one, the value with six decimals.
    std::function<QString(double value)> formatBlock;
    // Called once when the count arrives, not when it is stopped.
    std::function<void()> completionBlock;

    // Starts again from start; a time of 0 or less arrives at once.
    void countFrom(double start, double end, double seconds);
    // Stops where the count is, without the completion.
    void stop();
    bool isCounting() const { return m_link.isRunning(); }
    double currentValue() const { return m_value; }

private:
    void tick();
    void display(double value);

    DisplayLink m_link;
    double m_startTime = 0;
    double m_start = 0;
    double m_end = 0;
    double m_seconds = 0;
    double m_value = 0;
};

} // namespace platform::ui
