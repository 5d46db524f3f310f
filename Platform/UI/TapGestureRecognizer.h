#pragma once

#include "Platform/UI/GestureRecognizer.h"

namespace platform::ui {

// A tap: the pointer goes down and up again without moving further than a small distance and without
// another gesture taking the touch. It is recognised on the release, so it goes straight from possible to
// ended (after its delegate agreed) and then back to possible; the widgets under it still get their click.
class TapGestureRecognizer : public GestureRecognizer {
    Q_OBJECT
public:
    static constexpr qreal kAllowableMovement = 10;

    explicit TapGestureRecognizer(QWidget* view);

    // Where the tap was, in the view's coordinates.
    QPointF location() const { return m_location; }

protected:
    Decision decide(QPointF pressPos, QPointF pos) const override;
    void released(QPointF pos) override;
    void began(QPointF pressPos, QPointF pos, qint64 timestamp) override {}
    void moved(QPointF pos, qint64 timestamp) override {}
    void ended(QPointF pos, qint64 timestamp) override {}
    void cancelled() override {}

private:
    QPointF m_location;
};

} // namespace platform::ui
