#pragma once

#include "Platform/Ads/AdLoader.h"

#include <optional>

// The ads service's native-ad loader with the key under which the ad manager keeps the request's completion,
// so that an answer finds its own request.
class QKNativeAdLoader : public platform::ads::AdLoader {
public:
    using platform::ads::AdLoader::AdLoader;

    std::optional<QString> stateString;
};
