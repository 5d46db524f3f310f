/*
 * Computes the anchored adaptive banner size for a width, capping its height by the key window's
 * height.
 */
#include "Platform/Ads/AdSize.h"

#include "Platform/UI/Window.h"

#include <QtMath>

namespace platform::ads {

namespace {
// Used when there is no key window or the window reports a height of zero.
constexpr qreal kDefaultWindowHeight = 844;
} // namespace

QString AdSize::toString() const {
    return QStringLiteral("AdSize(%1 x %2)").arg(size.width()).arg(size.height());
}

AdSize AdSize::currentOrientationAnchoredAdaptiveBanner(qreal width) {
    if (width <= 0)
        return {};
    const auto* window = platform::ui::Window::keyWindow();
    const qreal windowHeight = window && window->height() > 0 ? window->height() : kDefaultWindowHeight;
    // With an 844-point window, floor(126.6) = 126 is capped to 90; with a 300-point window, 45 is
    // raised to 50.
    const qreal maximum = qMax<qreal>(50, qMin<qreal>(90, qFloor(windowHeight * 0.15)));
    // Width 320 gives 50; width 390 gives round(60.94) = 61, which lies inside the bounds. The
    // width itself is floored.
    const qreal height = qBound<qreal>(50, qRound(width * 50 / 320), maximum);
    return {QSizeF(qFloor(width), height)};
}

} // namespace platform::ads
