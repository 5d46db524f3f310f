/*
 * Converts between integer channels, hex text and QColor, and exposes platform semantic colours as
 * function-local statics. Parsing is lenient: it strips every '#', trims, upper-cases, and falls
 * back to 255 per channel rather than failing. Formatting gives nothing for an invalid colour.
 */
#include "QKKit/Extensions/QKColorExtensions.h"

#include <cmath>

using platform::ui::Color;
using platform::ui::SystemColor;

namespace {

// Only upper-case hex letters are recognised, which is why colorWith(hexStr) upper-cases first;
// anything else gives -1.
int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

// One channel from two characters of an upper-cased text; 255 unless the pair begins with a digit.
int readPair(const QString& text, int at) {
    // For example, "3Z" reads 3 because the bad low digit is dropped, and "Z3" reads 255.
    const int high = hexDigit(text.at(at));
    if (high < 0)
        return 255;
    const int low = hexDigit(text.at(at + 1));
    return low < 0 ? high : high * 16 + low;
}

} // namespace

QColor QKColorExtensions::colorWith(int redInt, int greenInt, int blueInt, qreal alpha) {
    // Each channel is divided by 255; for example, (255, 128, 0) becomes 1.0, about 0.502 and 0.0.
    return QColor::fromRgbF(float(redInt / 255.0), float(greenInt / 255.0), float(blueInt / 255.0),
                            float(alpha));
}

QColor QKColorExtensions::colorWith(int whiteInt, qreal alpha) {
    const float white = float(whiteInt / 255.0);
    return QColor::fromRgbF(white, white, white, float(alpha));
}

QColor QKColorExtensions::colorWith(const QString& hexStr) {
    QString text = hexStr;
    text.remove(u'#');
    // The text is trimmed after the '#' is removed, so " #1a2b3c " becomes "1A2B3C" and gives red
    // 26, green 43 and blue 60.
    text = text.trimmed().toUpper();
    int red = 255, green = 255, blue = 255;
    // Shorter texts are a caller's mistake; they give white rather than reading past the end.
    if (text.size() >= 6) {
        // Only the first six characters are read, so an eight-digit text's last pair is ignored
        // and alpha stays 1.0.
        red = readPair(text, 0);
        green = readPair(text, 2);
        blue = readPair(text, 4);
    }
    return colorWith(red, green, blue, 1.0);
}

std::optional<QString> QKColorExtensions::toHexString(const QColor& color) {
    if (!color.isValid())
        return std::nullopt;
    const QColor rgb = color.toRgb();
    // Rounds to the nearest integer, so a component of exactly 0.5 would give 128, since 127.5
    // rounds away from zero.
    const auto channel = [](float component) { return long(std::lround(component * 255.0f)); };
    // Alpha is never written, so the result is always '#' followed by six upper-case hex digits.
    return QString::asprintf("#%02lX%02lX%02lX", channel(rgb.redF()), channel(rgb.greenF()),
                             channel(rgb.blueF()));
}

// Both an absent colour and an invalid one give nothing.
std::optional<QString> QKColorExtensions::colorToHex(const std::optional<QColor>& color) {
    if (!color)
        return std::nullopt;
    return toHexString(*color);
}

// Each accessor builds its colour on the first call and keeps it for the rest of the program. C++
// initialises the static once, even when several threads make the first call.
#define QK_SEMANTIC_COLOR(name, role)                                                                        \
    const Color& QKColorExtensions::name() {                                                                 \
        static const Color color = Color::system(SystemColor::role);                                         \
        return color;                                                                                        \
    }

// Each line defines one accessor for the named platform system colour.
QK_SEMANTIC_COLOR(qk_label, Label)
QK_SEMANTIC_COLOR(qk_labelSecondary, SecondaryLabel)
QK_SEMANTIC_COLOR(qk_labelTertiary, TertiaryLabel)
QK_SEMANTIC_COLOR(qk_labelQuaternary, QuaternaryLabel)
QK_SEMANTIC_COLOR(qk_background, SystemBackground)
QK_SEMANTIC_COLOR(qk_backgroundSecondary, SecondarySystemBackground)
QK_SEMANTIC_COLOR(qk_backgroundTertiary, TertiarySystemBackground)
QK_SEMANTIC_COLOR(qk_GroupedBackground, SystemGroupedBackground)
QK_SEMANTIC_COLOR(qk_GroupedBackgroundSecond, SecondarySystemGroupedBackground)
QK_SEMANTIC_COLOR(qk_GroupedBackgroundTertiary, TertiarySystemGroupedBackground)
QK_SEMANTIC_COLOR(qk_separator, Separator)
QK_SEMANTIC_COLOR(qk_separatorOpaque, Separator)

#undef QK_SEMANTIC_COLOR
