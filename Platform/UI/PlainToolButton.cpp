/*
 * Draws the tool button through the current style, but with its hover, raised, pressed and checked
 * flags cleared first.
 */
#include "Platform/UI/PlainToolButton.h"

#include <QStyleOptionToolButton>
#include <QStylePainter>

namespace platform::ui {

void PlainToolButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionToolButton option;
    initStyleOption(&option);
    // With these four flags cleared, the style draws no hover, raised, pressed or checked frame.
    option.state &=
        ~(QStyle::State_MouseOver | QStyle::State_Raised | QStyle::State_Sunken | QStyle::State_On);
    painter.drawComplexControl(QStyle::CC_ToolButton, option);
}

} // namespace platform::ui
