#pragma once

#include "Platform/Cloud/ServiceConfiguration.h"
#include "ServiceRules/QRVServiceIndexes.h"
#include "ServiceRules/QRVServiceRules.h"

#include <memory>

// The service configured as the app configures it at start: the team's rules, here with the built-in
// administrators, and the team's indexes (after any the configuration declares already). A program that
// includes this links TarvelaServiceRules.
inline platform::cloud::ServiceConfiguration
withAppRules(platform::cloud::ServiceConfiguration configuration = {}) {
    configuration.rules = std::make_shared<const QRVServiceRules>();
    for (auto& index : QRVServiceIndexes::declared())
        configuration.indexes.push_back(std::move(index));
    return configuration;
}
