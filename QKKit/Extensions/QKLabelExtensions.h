#pragma once

#include "Platform/Foundation/AttributedText.h"

#include <QSizeF>
#include <QString>

#include <optional>

namespace platform::ui {
class Label;
}

// Measuring text with a label. The label's text is replaced by the one measured, so callers keep a label for
// measuring; its font, line count and alignment apply.
class QKLabelExtensions {
public:
    // The size the text needs at most this wide, with unlimited height; (width, 0) for an absent text or a
    // width not above 0.
    static QSizeF sizeWithText(platform::ui::Label* label, const std::optional<QString>& text, qreal width);
    static QSizeF sizeWithText(platform::ui::Label* label,
                               const std::optional<platform::AttributedText>& attributedText, qreal width);
};
