#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace platform {

// A text with the look of one run: a font, a paragraph style and an optional colour for the whole text.
// A plain value; the widget that shows it applies the look.
struct AttributedText {
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Extra space between the bottom of one line and the top of the next, in points.
    qreal lineSpacing = 0;
    // A text too long for its box ends in an ellipsis instead of being cut.
    bool elideAtTail = false;
    // Absent: the showing widget keeps its own text colour.
    std::optional<QColor> color;
};

} // namespace platform
