/*
 * Thin shortcuts that pass a fixed weight to Font::system. The rounded and monospaced variants
 * take the caller's weight and add a design.
 */
#include "QKKit/Extensions/QKFontExtensions.h"

using platform::ui::Font;

QFont QKFontExtensions::font_SystemRegular(qreal size) {
    return Font::system(size, Font::Weight::Regular);
}

QFont QKFontExtensions::font_SystemBold(qreal size) {
    return Font::system(size, Font::Weight::Bold);
}

QFont QKFontExtensions::font_SystemMedium(qreal size) {
    return Font::system(size, Font::Weight::Medium);
}

QFont QKFontExtensions::font_SystemSemiBold(qreal size) {
    return Font::system(size, Font::Weight::Semibold);
}

QFont QKFontExtensions::font_SystemLight(qreal size) {
    return Font::system(size, Font::Weight::Light);
}

// Weight and design are passed through unchanged; the fallback to the plain font is Font::system's
// doing, not this wrapper's.
QFont QKFontExtensions::qk_systemRounded(qreal size, Font::Weight weight) {
    return Font::system(size, weight, Font::Design::Rounded);
}

QFont QKFontExtensions::qk_systemMono(qreal size, Font::Weight weight) {
    return Font::system(size, weight, Font::Design::Monospaced);
}
