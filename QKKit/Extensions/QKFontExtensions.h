#pragma once

#include "Platform/UI/Font.h"

#include <QFont>

// The system font shortcuts. Sizes are in points.
class QKFontExtensions {
public:
    static QFont font_SystemRegular(qreal size);
    static QFont font_SystemBold(qreal size);
    static QFont font_SystemMedium(qreal size);
    static QFont font_SystemSemiBold(qreal size);
    static QFont font_SystemLight(qreal size);
    // The rounded or monospaced design of the system font; the plain system font where the design is missing.
    static QFont qk_systemRounded(qreal size, platform::ui::Font::Weight weight);
    static QFont qk_systemMono(qreal size, platform::ui::Font::Weight weight);
};
