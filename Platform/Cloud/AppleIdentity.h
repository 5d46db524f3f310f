#pragma once

#include <QString>

namespace platform::cloud {

// What a verified Apple identity token says: the person's stable identifier, their e-mail address and
// the SHA-256 (lower-case hexadecimal) of the nonce the request was made with.
struct AppleIdentity {
    QString subject;
    QString email;
    QString nonceHash;
};

} // namespace platform::cloud
