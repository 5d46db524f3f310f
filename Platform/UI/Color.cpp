#include "Platform/UI/Color.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>

namespace platform::ui {

namespace {

const char* const kBackgroundProperty = "_ui_backgroundColor";
const char* const kTextProperty = "_ui_textColor";

// The look override and the bound background of each widget, read at every paint (a colour resolved walks the
// widget's parents for the look, a rounded corner walks them for the colour it stands on): found by pointer,
// where a property is searched by name through every property of the widget's classes. The bound colours stay
// properties too, where callers inspect them. Entries go with their widget; the tables are never destroyed,
// as widgets may outlive statics.
template <typename Value>
class WidgetTable {
public:
    Value value(const QWidget* widget) const { return m_values.value(widget); }
    bool isEmpty() const { return m_values.isEmpty(); }
    void set(QWidget* widget, const Value& value) {
        if (!m_values.contains(widget))
            QObject::connect(widget, &QObject::destroyed, [this](QObject* gone) { m_values.remove(gone); });
        m_values.insert(widget, value);
    }

private:
    QHash<const QObject*, Value> m_values;
};

WidgetTable<InterfaceStyle>& styleOverrides() {
    static auto* table = new WidgetTable<InterfaceStyle>;
    return *table;
}

WidgetTable<Color>& boundBackgrounds() {
    static auto* table = new WidgetTable<Color>;
    return *table;
}

bool hasOwnStyle(const QWidget* widget) {
    return styleOverrides().value(widget) != InterfaceStyle::Unspecified;
}

struct Pair {
    QRgb light;
    QRgb dark;
    int lightAlpha = 255;
    int darkAlpha = 255;
};

// The values of the phone platform's semantic colours.
Pair pairOf(SystemColor role) {
    switch (role) {
    case SystemColor::Label:
        return {0x000000, 0xFFFFFF};
    case SystemColor::SecondaryLabel:
        return {0x3C3C43, 0xEBEBF5, 153, 153};
    case SystemColor::TertiaryLabel:
        return {0x3C3C43, 0xEBEBF5, 76, 76};
    case SystemColor::QuaternaryLabel:
        return {0x3C3C43, 0xEBEBF5, 46, 41};
    case SystemColor::SystemBackground:
        return {0xFFFFFF, 0x000000};
    case SystemColor::SecondarySystemBackground:
        return {0xF2F2F7, 0x1C1C1E};
    case SystemColor::TertiarySystemBackground:
        return {0xFFFFFF, 0x2C2C2E};
    case SystemColor::SystemGroupedBackground:
        return {0xF2F2F7, 0x000000};
    case SystemColor::SecondarySystemGroupedBackground:
        return {0xFFFFFF, 0x1C1C1E};
    case SystemColor::TertiarySystemGroupedBackground:
        return {0xF2F2F7, 0x2C2C2E};
    case SystemColor::Separator:
        return {0x3C3C43, 0x545458, 73, 153};
    case SystemColor::OpaqueSeparator:
        return {0xC6C6C8, 0x38383A};
    case SystemColor::SystemFill:
        return {0x787880, 0x787880, 51, 92};
    case SystemColor::SystemBlue:
        return {0x007AFF, 0x0A84FF};
    case SystemColor::SystemGreen:
        return {0x34C759, 0x30D158};
    case SystemColor::SystemRed:
        return {0xFF3B30, 0xFF453A};
    case SystemColor::SystemOrange:
        return {0xFF9500, 0xFF9F0A};
    case SystemColor::SystemYellow:
        return {0xFFCC00, 0xFFD60A};
    case SystemColor::SystemGray:
        return {0x8E8E93, 0x8E8E93};
    case SystemColor::Clear:
        return {0x000000, 0x000000, 0, 0};
    }
    return {0x000000, 0xFFFFFF};
}

QColor withAlpha(QRgb rgb, int alpha) {
    QColor c(rgb);
    c.setAlpha(alpha);
    return c;
}

InterfaceStyle systemStyle() {
    // Qt 6.4 cannot ask the desktop for its colour scheme; a dark default palette means a dark desktop.
    return QApplication::palette().color(QPalette::Window).lightness() < 128 ? InterfaceStyle::Dark
                                                                             : InterfaceStyle::Light;
}

void applyBindings(QWidget* widget, InterfaceStyle style) {
    const Color bg = boundBackgrounds().value(widget);
    const QVariant fg = widget->property(kTextProperty);
    if (!bg.isValid() && !fg.isValid())
        return;
    QPalette p = widget->palette();
    if (bg.isValid()) {
        const QColor c = bg.resolved(style);
        p.setColor(QPalette::Window, c);
        p.setColor(QPalette::Base, c);
        // A layer with rounded corners paints the background itself, in its shape.
        widget->setAutoFillBackground(c.alpha() > 0 && !widget->property("_ui_roundedBackground").toBool());
    }
    if (fg.isValid()) {
        const QColor c = fg.value<Color>().resolved(style);
        p.setColor(QPalette::WindowText, c);
        p.setColor(QPalette::Text, c);
        p.setColor(QPalette::ButtonText, c);
    }
    widget->setPalette(p);
}

// A widget made outside its window (a cell, or a screen built before it is shown) resolves its bound colours
// for the look where it stands at the time; they are resolved again whenever it is shown, so that it takes on
// the look of the window it appears in.
class BindingRefresher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            applyBindings(widget, effectiveInterfaceStyle(widget));
        }
        return false;
    }
};

void refreshWhenShown(QWidget* widget) {
    static BindingRefresher refresher;
    widget->installEventFilter(&refresher);
}

} // namespace

Color Color::system(SystemColor role) {
    const Pair p = pairOf(role);
    return Color(withAlpha(p.light, p.lightAlpha), withAlpha(p.dark, p.darkAlpha));
}

QColor Color::resolved(const QWidget* widget) const {
    return resolved(effectiveInterfaceStyle(widget));
}

QPalette Color::palette(InterfaceStyle style) {
    auto c = [style](SystemColor role) { return Color::system(role).resolved(style); };
    QPalette p;
    p.setColor(QPalette::Window, c(SystemColor::SystemBackground));
    p.setColor(QPalette::WindowText, c(SystemColor::Label));
    p.setColor(QPalette::Base, c(SystemColor::SystemBackground));
    p.setColor(QPalette::AlternateBase, c(SystemColor::SecondarySystemBackground));
    p.setColor(QPalette::Text, c(SystemColor::Label));
    p.setColor(QPalette::PlaceholderText, c(SystemColor::TertiaryLabel));
    p.setColor(QPalette::Button, c(SystemColor::SecondarySystemBackground));
    p.setColor(QPalette::ButtonText, c(SystemColor::SystemBlue));
    p.setColor(QPalette::Highlight, c(SystemColor::SystemBlue));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, c(SystemColor::SystemBlue));
    p.setColor(QPalette::Mid, c(SystemColor::OpaqueSeparator));
    p.setColor(QPalette::ToolTipBase, c(SystemColor::SecondarySystemBackground));
    p.setColor(QPalette::ToolTipText, c(SystemColor::Label));
    p.setColor(QPalette::Disabled, QPalette::WindowText, c(SystemColor::TertiaryLabel));
    p.setColor(QPalette::Disabled, QPalette::Text, c(SystemColor::TertiaryLabel));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c(SystemColor::TertiaryLabel));
    return p;
}

InterfaceStyle effectiveInterfaceStyle(const QWidget* widget) {
    const WidgetTable<InterfaceStyle>& overrides = styleOverrides();
    if (!overrides.isEmpty()) {
        for (const QWidget* w = widget; w; w = w->parentWidget()) {
            const InterfaceStyle style = overrides.value(w);
            if (style != InterfaceStyle::Unspecified)
                return style;
        }
    }
    return systemStyle();
}

void setInterfaceStyleOverride(QWidget* widget, InterfaceStyle style) {
    if (!widget)
        return;
    styleOverrides().set(widget, style);
    refreshColors(widget);
}

void setBackgroundColor(QWidget* widget, const Color& color) {
    if (!widget)
        return;
    boundBackgrounds().set(widget, color);
    if (!color.isValid()) {
        widget->setProperty(kBackgroundProperty, QVariant());
        widget->setAutoFillBackground(false);
        return;
    }
    widget->setProperty(kBackgroundProperty, QVariant::fromValue(color));
    applyBindings(widget, effectiveInterfaceStyle(widget));
    refreshWhenShown(widget);
}

void setTextColor(QWidget* widget, const Color& color) {
    if (!widget)
        return;
    widget->setProperty(kTextProperty, color.isValid() ? QVariant::fromValue(color) : QVariant());
    if (color.isValid()) {
        applyBindings(widget, effectiveInterfaceStyle(widget));
        refreshWhenShown(widget);
    }
}

Color backgroundColor(const QWidget* widget) {
    return widget ? boundBackgrounds().value(widget) : Color();
}

void refreshColors(QWidget* root) {
    if (!root)
        return;
    // A widget that carries an override gets the whole palette of its look, so plain widgets follow it too.
    if (hasOwnStyle(root) || root->isWindow())
        root->setPalette(Color::palette(effectiveInterfaceStyle(root)));
    applyBindings(root, effectiveInterfaceStyle(root));
    for (QWidget* child : root->findChildren<QWidget*>()) {
        if (hasOwnStyle(child))
            child->setPalette(Color::palette(effectiveInterfaceStyle(child)));
        applyBindings(child, effectiveInterfaceStyle(child));
    }
}

} // namespace platform::ui
