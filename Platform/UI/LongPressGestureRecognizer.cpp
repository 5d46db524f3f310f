#include "Platform/UI/LongPressGestureRecognizer.h"

#include <QLineF>

namespace platform::ui {

LongPressGestureRecognizer::LongPressGestureRecognizer(QWidget* view) : GestureRecognizer(view) {
    m_hold.setSingleShot(true);
    m_hold.setInterval(kMinimumPressMilliseconds);
    connect(&m_hold, &QTimer::timeout, this, [this] { claimTouch(m_location); });
}

GestureRecognizer::Decision LongPressGestureRecognizer::decide(QPointF pressPos, QPointF pos) const {
    // Moving away is a drag or a scroll, never a long press; holding still waits for the timer.
    return QLineF(pressPos, pos).length() > kAllowableMovement ? Decision::Failed : Decision::Undecided;
}

void LongPressGestureRecognizer::pressed(QPointF pos) {
    m_location = pos;
    m_hold.start();
}

void LongPressGestureRecognizer::touchEnded() {
    m_hold.stop();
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
    m_hold.stop();
}

} // namespace platform::ui
