/*
 * Recognises a press held within ten points for half a second. Pressing starts a timer that calls
 * claimTouch with the latest location. Moving further than the allowance fails the gesture. Ending
 * or cancelling the touch stops the timer. Later moves update the location and report Changed.
 */
#include "Platform/UI/LongPressGestureRecognizer.h"

#include <QLineF>

namespace platform::ui {

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view) : GestureRecognizer(view) {}

GestureRecognizer::Decision LongPressGestureRecognizer::decide(QPointF pressPos, QPointF pos) const {
    // Moving away is a drag or a scroll, never a long press; holding still waits for the timer.
    return QLineF(pressPos, pos).length() > kAllowableMovement ? Decision::Failed : Decision::Undecided;
}

void LongPressGestureRecognizer::pressed(QPointF pos) {
    m_location = pos;
    m_hold.start(kMinimumPressMilliseconds / 1000.0, false, [this] { claimTouch(m_location); });
}

void LongPressGestureRecognizer::touchEnded() {
    m_hold.invalidate();
}

void LongPressGestureRecognizer::began(QPointF, QPointF pos, qint64) {
    m_location = pos;
}

void LongPressGestureRecognizer::moved(QPointF pos, qint64) {
    m_location = pos;
    setState(State::Changed);
}

void LongPressGestureRecognizer::ended(QPointF pos, qint64) {
    m_location = pos;
}

void LongPressGestureRecognizer::cancelled() {
    m_hold.invalidate();
}

} // namespace platform::ui
