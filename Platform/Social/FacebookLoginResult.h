#pragma once

#include "Platform/Social/FacebookAccessToken.h"

#include <QStringList>

#include <optional>

namespace platform::social {

// The answer of a Facebook login the person finished or cancelled.
struct FacebookLoginResult {
    bool isCancelled = false;
    std::optional<FacebookAccessToken> token; // absent when cancelled
    QStringList grantedPermissions;
};

} // namespace platform::social
