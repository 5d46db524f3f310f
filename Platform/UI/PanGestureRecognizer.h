#pragma once

#include "Platform/UI/GestureRecognizer.h"

#include <QElapsedTimer>

namespace platform::ui {

// A drag along an axis, or from the view's left edge to the right (the back swipe).
class PanGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    enum class Axis { Horizontal, Vertical, Any };
    static constexpr qreal kThreshold = 10; // points the pointer moves before a drag is recognised
    static constexpr qreal kEdgeWidth = 24;

    explicit PanGestureRecognizer(QWidget* view, Axis axis = Axis::Any);

    Axis axis() const { return m_axis; }
    void setAxis(Axis axis) { m_axis = axis; }
    bool isLeftEdgeOnly() const { return m_leftEdge; }
    void setLeftEdgeOnly(bool leftEdge) { m_leftEdge = leftEdge; }
    // Axes that are switched off are never recognised, for example a list that cannot scroll sideways.
    void setAllowedDirections(bool horizontal, bool vertical);

    QPointF startLocation() const { return m_start; }
    QPointF location() const { return m_location; }
    QPointF translation() const { return m_location - m_start; }
    // Points per second over the last moves.
    QPointF velocity() const { return m_velocity; }

protected:
    bool acceptsPress(QPointF pos) const override;
    bool isEdgeGesture() const override { return m_leftEdge; }
    Decision decide(QPointF pressPos, QPointF pos) const override;
    void began(QPointF pressPos, QPointF pos, qint64 timestamp) override;
    void moved(QPointF pos, qint64 timestamp) override;
    void ended(QPointF pos, qint64 timestamp) override;
    void cancelled() override;

private:
    Axis m_axis;
    bool m_leftEdge = false;
    bool m_horizontal = true;
    bool m_vertical = true;
    QPointF m_start;
    QPointF m_location;
    QPointF m_velocity;
    qint64 m_lastTimestamp = 0;
};

} // namespace platform::ui
