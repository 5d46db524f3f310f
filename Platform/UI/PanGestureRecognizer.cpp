/*
 * Recognises a drag from the press point and the current point, then tracks location and a
 * smoothed velocity from move timestamps. began resets the tracking that moved and ended then
 * update. Which axes count comes from the axis set at construction, the allowed-directions flags,
 * and left-edge mode, which overrides both.
 */
#include "Platform/UI/PanGestureRecognizer.h"

#include <QWidget>

#include <cmath>

namespace platform::ui {

PanGestureRecognizer::PanGestureRecognizer(QWidget* view, Axis axis)
    : GestureRecognizer(view), m_axis(axis) {}

void PanGestureRecognizer::setAllowedDirections(bool horizontal, bool vertical) {
    m_horizontal = horizontal;
    m_vertical = vertical;
}

bool PanGestureRecognizer::acceptsPress(QPointF pos) const {
    // In left-edge mode only a press within kEdgeWidth (24 points) of the left edge may start a
    // drag.
    return !m_leftEdge || pos.x() <= kEdgeWidth;
}

GestureRecognizer::Decision PanGestureRecognizer::decide(QPointF pressPos, QPointF pos) const {
    const QPointF d = pos - pressPos;
    const qreal ax = std::abs(d.x());
    const qreal ay = std::abs(d.y());
    // Until the pointer has moved 10 points along one axis, nothing is decided.
    if (std::max(ax, ay) < kThreshold)
        return Decision::Undecided;
    // A tie counts as horizontal: a move of (10, 10) is a horizontal drag.
    const bool horizontal = ax >= ay;
    if (m_leftEdge)
        return horizontal && d.x() > 0 ? Decision::Recognised : Decision::Failed;
    if (horizontal && (!m_horizontal || m_axis == Axis::Vertical))
        return Decision::Failed;
    if (!horizontal && (!m_vertical || m_axis == Axis::Horizontal))
        return Decision::Failed;
    return Decision::Recognised;
}

void PanGestureRecognizer::began(QPointF pressPos, QPointF pos, qint64 timestamp) {
    m_start = pressPos;
    m_location = pos;
    m_velocity = {};
    m_lastTimestamp = timestamp;
}

void PanGestureRecognizer::moved(QPointF pos, qint64 timestamp) {
    const qint64 dt = timestamp - m_lastTimestamp;
    // Equal timestamps skip the velocity, which would divide by zero, but the location still
    // updates.
    if (dt > 0) {
        // Eight points in 16 ms gives 8 × 1000 / 16 = 500 points per second; later moves blend 0.3
        // of the old velocity with 0.7 of the new.
        const QPointF v = (pos - m_location) * (1000.0 / double(dt));
        // Smooth over the last moves, so one late event does not decide a fling.
        m_velocity = m_velocity.isNull() ? v : m_velocity * 0.3 + v * 0.7;
    }
    m_lastTimestamp = timestamp;
    m_location = pos;
    setState(State::Changed);
}

void PanGestureRecognizer::ended(QPointF pos, qint64 timestamp) {
    // A release more than 100 ms after the last move counts as no fling.
    if (timestamp - m_lastTimestamp > 100)
        m_velocity = {}; // the pointer rested before it let go
    m_location = pos;
}

void PanGestureRecognizer::cancelled() {
    m_velocity = {};
}

} // namespace platform::ui
