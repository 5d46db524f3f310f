#pragma once

#include <QPixmap>

namespace platform::ads {

// The main picture of a native ad, with its width-to-height ratio (0 when the ad has no media).
struct MediaContent {
    QPixmap mainImage;
    double aspectRatio = 0;
};

} // namespace platform::ads
