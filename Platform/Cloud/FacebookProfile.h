#pragma once

#include <QString>

namespace platform::cloud {

// The person behind a Facebook access token, as the profile request ("me") answers it.
struct FacebookProfile {
    QString userID;
    QString name;
    QString email;
};

} // namespace platform::cloud
