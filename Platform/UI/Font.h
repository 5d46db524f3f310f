#pragma once

#include <QFont>
#include <QStringList>

namespace platform::ui {

// The fonts that stand in for the phone's system fonts. Sizes are in points; one point is one logical pixel
// of the window, so a 17-point font is 17 pixels high at scale 1.
class Font {
public:
    enum class Weight { Light, Regular, Medium, Semibold, Bold };
    enum class Design { Default, Rounded, Monospaced };

    // The installed families with Vietnamese glyphs, first choice first. The one place the family is picked.
    static QStringList families();
    static QStringList monospacedFamilies();

    // A design that is not installed gives the plain system font of the size and weight.
    static QFont system(qreal size, Weight weight = Weight::Regular, Design design = Design::Default);
    static bool isDesignAvailable(Design design);

    // Makes the system font of 17 points the application's default font.
    static void installApplicationFont();
};

} // namespace platform::ui
