#pragma once

#include "Platform/Cloud/ServiceConfiguration.h"
#include "ServiceRules/QRVServiceRules.h"

#include <memory>

// The service configured as the app configures it at start: the team's rules, here with the built-in
// administrators. A program that includes this links TarvelaServiceRules.
inline platform::cloud::ServiceConfiguration
withAppRules(platform::cloud::ServiceConfiguration configuration = {}) {
    configuration.rules = std::make_shared<const QRVServiceRules>();
    return configuration;
}
