#pragma once

#include "Platform/UI/InterfaceStyle.h"

#include <QColor>
#include <QMetaType>
#include <QPalette>

class QWidget;

namespace platform::ui {

// The system's semantic colours; each has a light and a dark value.
enum class SystemColor {
    Label,
    SecondaryLabel,
    TertiaryLabel,
    QuaternaryLabel,
    SystemBackground,
    SecondarySystemBackground,
    TertiarySystemBackground,
    SystemGroupedBackground,
    SecondarySystemGroupedBackground,
    TertiarySystemGroupedBackground,
    Separator,
    OpaqueSeparator,
    SystemFill,
    SystemBlue,
    SystemGreen,
    SystemRed,
    SystemOrange,
    SystemYellow,
    SystemGray,
    Clear,
};

// A colour that may differ between the light and the dark look. A plain colour is the same in both; a default
// constructed one is "no colour".
class Color {
public:
    Color() = default;
    Color(const QColor& color)
        : m_light(color), m_dark(color) {}                 // NOLINT: a plain colour converts implicitly
    Color(Qt::GlobalColor color) : Color(QColor(color)) {} // NOLINT
    Color(const QColor& light, const QColor& dark) : m_light(light), m_dark(dark) {}

    static Color system(SystemColor role);

    bool isValid() const { return m_light.isValid(); }
    bool isDynamic() const { return m_light != m_dark; }
    // Unspecified resolves as light.
    QColor resolved(InterfaceStyle style) const { return style == InterfaceStyle::Dark ? m_dark : m_light; }
    // The value in the look that applies to the widget (its screen's or window's override, else the
    // system's).
    QColor resolved(const QWidget* widget) const;

    bool operator==(const Color& other) const { return m_light == other.m_light && m_dark == other.m_dark; }

    // The window palette of a look, made from the semantic colours.
    static QPalette palette(InterfaceStyle style);

private:
    QColor m_light;
    QColor m_dark;
};

// The look in effect for a widget: the nearest override on it or its parents, else the system's look.
InterfaceStyle effectiveInterfaceStyle(const QWidget* widget);
// Sets the look override of a widget and its children (Unspecified removes it) and refreshes their colours.
void setInterfaceStyleOverride(QWidget* widget, InterfaceStyle style);
// Colours bound to a widget follow its look: they are re-resolved whenever the look changes. An invalid
// colour removes the binding (no background fill, the palette's text colour).
void setBackgroundColor(QWidget* widget, const Color& color);
void setTextColor(QWidget* widget, const Color& color);
Color backgroundColor(const QWidget* widget);
// Re-resolves the palette and every bound colour in the widget's tree for its current look.
void refreshColors(QWidget* root);

} // namespace platform::ui

Q_DECLARE_METATYPE(platform::ui::Color)
