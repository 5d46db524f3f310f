#pragma once

#include "Platform/UI/GestureRecognizer.h"
#include "Platform/UI/Timer.h"

namespace platform::ui {

// A press held still for a moment. It begins once the pointer has stayed down for the minimum duration
// without moving more than the allowed distance, follows the moves after that, and ends on release.
class LongPressGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr int kMinimumPressMilliseconds = 500;
    static constexpr qreal kAllowableMovement = 10;

    explicit LongPressGestureRecognizer(QWidget* view);

    QPointF location() const { return m_location; }

protected:
    Decision decide(QPointF pressPos, QPointF pos) const override;
    void pressed(QPointF pos) override;
    void touchEnded() override;
    void began(QPointF pressPos, QPointF pos, qint64 timestamp) override;
    void moved(QPointF pos, qint64 timestamp) override;
    void ended(QPointF pos, qint64 timestamp) override;
    void cancelled() override;

private:
    Timer m_hold;
    QPointF m_location;
};

} // namespace platform::ui
