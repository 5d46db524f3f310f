#pragma once

#include <QSizeF>
#include <QString>

namespace platform::ads {

// The size of a banner ad, in points.
struct AdSize {
    QSizeF size;

    bool isValid() const { return size.width() > 0 && size.height() > 0; }
    QString toString() const;

    // The anchored adaptive banner for a width, in the window's current orientation: about 50 points
    // per 320 of width, at least 50 and at most 90 points or 15 % of the window's height.
    static AdSize currentOrientationAnchoredAdaptiveBanner(qreal width);
};

} // namespace platform::ads
