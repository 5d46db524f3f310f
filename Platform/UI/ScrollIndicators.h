#pragma once

#include "Platform/UI/Timer.h"

#include <QPointer>

class QAbstractScrollArea;
class QWidget;

namespace platform::ui {

// The thin scroll indicators of a phone's scrolling views: drawn over the content's edge, taking no room,
// shown while the content moves and gone a moment after it rests. They read the area's scroll bars, which
// stay hidden.
class ScrollIndicators {
public:
    static constexpr int kWidth = 3;
    static constexpr double kShownSeconds = 0.8;

    explicit ScrollIndicators(QAbstractScrollArea* area);
    ScrollIndicators(const ScrollIndicators&) = delete;
    ScrollIndicators& operator=(const ScrollIndicators&) = delete;

    // Shows the indicators of the directions that scroll, at the current position.
    void flash();
    // Puts them back above the content placed in the viewport since.
    void raise();

    QWidget* vertical() const { return m_vertical; }
    QWidget* horizontal() const { return m_horizontal; }

private:
    QAbstractScrollArea* m_area;
    QPointer<QWidget> m_vertical;
    QPointer<QWidget> m_horizontal;
    Timer m_hide;
};

} // namespace platform::ui
