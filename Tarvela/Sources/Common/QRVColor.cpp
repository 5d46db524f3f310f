/*
 * Each palette entry is built once, on the first call, into a function-local static, and every
 * later call returns a reference to that same object. Most entries wrap a platform system colour.
 * appBlueTranslucent is built from appBlue's light and dark resolutions, each set to alpha 0.73,
 * which is about 186 of 255.
 */
#include "Common/QRVColor.h"

#include "QKKit/Extensions/QKColorExtensions.h"

using platform::ui::Color;
using platform::ui::SystemColor;

namespace {

// The colour is taken by value, so the resolved colour passed in stays unchanged and only the
// returned copy carries the new alpha.
QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(float(alpha));
    return color;
}

} // namespace

const QRVColor& QRVColor::appBlue() {
    static const QRVColor color = Color::system(SystemColor::SystemBlue);
    return color;
}

const QRVColor& QRVColor::appBlueTranslucent() {
    // appBlue is resolved once for the light style and once for the dark style before the alpha is
    // applied. This gives the translucent entry a separate colour for each style.
    static const QRVColor color(withAlpha(appBlue().resolved(platform::ui::InterfaceStyle::Light), 0.73),
                                withAlpha(appBlue().resolved(platform::ui::InterfaceStyle::Dark), 0.73));
    return color;
}

const QRVColor& QRVColor::appGreen() {
    static const QRVColor color = Color::system(SystemColor::SystemGreen);
    return color;
}

const QRVColor& QRVColor::appRed() {
    static const QRVColor color = Color::system(SystemColor::SystemRed);
    return color;
}

const QRVColor& QRVColor::appYellow() {
    static const QRVColor color = Color::system(SystemColor::SystemYellow);
    return color;
}

const QRVColor& QRVColor::appLabel() {
    static const QRVColor color = QKColorExtensions::qk_label();
    return color;
}

const QRVColor& QRVColor::clear() {
    static const QRVColor color = Color::system(SystemColor::Clear);
    return color;
}
