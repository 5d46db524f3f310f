/*
 * Builds the application's QFonts from a size, weight and design. The system call uses the
 * monospaced families only when Design::Monospaced is asked for and isDesignAvailable finds one of
 * them installed; otherwise it uses the default families. It then sets the pixel size, the mapped
 * weight and antialiasing, and installApplicationFont applies the 17-point result to the whole
 * application.
 */
#include "Platform/UI/Font.h"

#include <QApplication>
#include <QFontDatabase>

namespace platform::ui {

namespace {

// Maps each Weight to Qt's nearest named weight; the final return covers a value outside the enum.
QFont::Weight qtWeight(Font::Weight weight) {
    switch (weight) {
    case Font::Weight::Light:
        return QFont::Light;
    case Font::Weight::Regular:
        return QFont::Normal;
    case Font::Weight::Medium:
        return QFont::Medium;
    case Font::Weight::Semibold:
        return QFont::DemiBold;
    case Font::Weight::Bold:
        return QFont::Bold;
    }
    return QFont::Normal;
}

} // namespace

QStringList Font::families() {
    // Noto Sans and DejaVu Sans both carry the Vietnamese letters (Latin Extended Additional).
    return {QStringLiteral("Noto Sans"), QStringLiteral("DejaVu Sans")};
}

QStringList Font::monospacedFamilies() {
    return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono")};
}

bool Font::isDesignAvailable(Design design) {
    if (design == Design::Default)
        return true;
    if (design == Design::Rounded)
        return false; // no rounded family with Vietnamese glyphs is installed
    // Monospaced counts as available when any of its families is among the installed ones.
    const QStringList installed = QFontDatabase::families();
    for (const QString& family : monospacedFamilies())
        if (installed.contains(family))
            return true;
    return false;
}

QFont Font::system(qreal size, Weight weight, Design design) {
    QFont font;
    font.setFamilies(design == Design::Monospaced && isDesignAvailable(design) ? monospacedFamilies()
                                                                               : families());
    // Rounds to whole pixels and never goes below 1, so a size of 0.4 still gives a 1-pixel font.
    font.setPixelSize(qMax(1, qRound(size)));
    font.setWeight(qtWeight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void Font::installApplicationFont() {
    QApplication::setFont(system(17));
}

} // namespace platform::ui
