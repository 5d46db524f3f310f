/*
 * Turns the push button's left-button mouse events into phone-style touch signals. A press on an
 * enabled button starts tracking. While tracking, moves emit a signal only when the pointer
 * crosses the button's edge. The release ends tracking with exactly one of cancel, up-inside or
 * up-outside, and hiding mid-touch ends it with cancel.
 */
#include "Platform/UI/Button.h"

#include "Platform/UI/GestureRecognizer.h"

#include <QMouseEvent>

namespace platform::ui {

Button::Button(QWidget* parent) : QPushButton(parent) {}

Button::Button(const QString& text, QWidget* parent) : QPushButton(text, parent) {}

// The base handler runs first, so the button's own pressed state is set before touchDown reaches
// any slot.
void Button::mousePressEvent(QMouseEvent* event) {
    QPushButton::mousePressEvent(event);
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    m_tracking = true;
    m_inside = true;
    emit touchDown();
}

void Button::mouseMoveEvent(QMouseEvent* event) {
    QPushButton::mouseMoveEvent(event);
    if (!m_tracking)
        return;
    // The signals fire only on transitions, so dragging around inside the button emits nothing.
    const bool inside = rect().contains(event->position().toPoint());
    if (inside == m_inside)
        return;
    m_inside = inside;
    if (inside)
        emit touchDragEnter();
    else
        emit touchDragExit();
}

void Button::mouseReleaseEvent(QMouseEvent* event) {
    // These are read before the base handler runs, since it emits clicked and a slot could move or
    // hide the button.
    const bool tracking = m_tracking && event->button() == Qt::LeftButton;
    const bool cancelled = GestureRecognizer::isCancellation(event);
    const bool inside = rect().contains(event->position().toPoint());
    // Tracking is cleared before the base handler emits clicked, so a slot that hides the button
    // does not also get touchCancel from hideEvent.
    if (tracking)
        m_tracking = false;
    QPushButton::mouseReleaseEvent(event);
    if (!tracking)
        return;
    if (cancelled)
        emit touchCancel();
    else if (inside)
        emit touchUpInside();
    else
        emit touchUpOutside();
}

// A button hidden while held never gets its release, so the touch is closed here.
void Button::hideEvent(QHideEvent* event) {
    if (m_tracking) {
        m_tracking = false;
        emit touchCancel();
    }
    QPushButton::hideEvent(event);
}

} // namespace platform::ui
