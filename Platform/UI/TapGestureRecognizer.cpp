#include "Platform/UI/TapGestureRecognizer.h"

#include <QLineF>

namespace platform::ui {

TapGestureRecognizer::TapGestureRecognizer(QWidget* view) : GestureRecognizer(view) {}

GestureRecognizer::Decision TapGestureRecognizer::decide(QPointF pressPos, QPointF pos) const {
    // Moving away is a drag, never a tap; a press that stays put waits for its release.
    return QLineF(pressPos, pos).length() > kAllowableMovement ? Decision::Failed : Decision::Undecided;
}

void TapGestureRecognizer::released(QPointF pos) {
    if (QLineF(pressLocation(), pos).length() > kAllowableMovement || !shouldBegin())
        return;
    m_location = pos;
    setState(State::Ended);
    setState(State::Possible);
}

} // namespace platform::ui
