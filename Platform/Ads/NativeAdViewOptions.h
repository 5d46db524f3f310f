#pragma once

namespace platform::ads {

// How a requested native ad wants to be shown: the corner of the ad's view where the service puts its
// ad-choices mark.
struct NativeAdViewOptions {
    enum class AdChoicesPosition { TopRight, TopLeft, BottomRight, BottomLeft };

    AdChoicesPosition preferredAdChoicesPosition = AdChoicesPosition::TopRight;
};

} // namespace platform::ads
