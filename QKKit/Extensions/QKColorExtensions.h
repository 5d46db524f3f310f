#pragma once

#include "Platform/UI/Color.h"

#include <QColor>
#include <QString>

#include <optional>

// Colour construction and conversion, and the semantic colours (light and dark) the screens use.
class QKColorExtensions {
public:
    // Channels 0 to 255, alpha 0 to 1.
    static QColor colorWith(int redInt, int greenInt, int blueInt, qreal alpha);
    static QColor colorWith(int whiteInt, qreal alpha);
    // "#1a2B3c", " 1A2B3C ": characters 1-2, 3-4 and 5-6 are red, green and blue; an unreadable pair counts
    // as 255, so does every pair of a text shorter than six characters (white). Opaque.
    static QColor colorWith(const QString& hexStr);
    // "#RRGGBB", alpha ignored; absent for an invalid colour.
    static std::optional<QString> toHexString(const QColor& color);
    static std::optional<QString> colorToHex(const std::optional<QColor>& color);

    static const platform::ui::Color& qk_label();
    static const platform::ui::Color& qk_labelSecondary();
    static const platform::ui::Color& qk_labelTertiary();
    static const platform::ui::Color& qk_labelQuaternary();
    static const platform::ui::Color& qk_background();
    static const platform::ui::Color& qk_backgroundSecondary();
    static const platform::ui::Color& qk_backgroundTertiary();
    static const platform::ui::Color& qk_GroupedBackground();
    static const platform::ui::Color& qk_GroupedBackgroundSecond();
    static const platform::ui::Color& qk_GroupedBackgroundTertiary();
    static const platform::ui::Color& qk_separator();
    // The same colour as qk_separator (not the opaque separator).
    static const platform::ui::Color& qk_separatorOpaque();
};
