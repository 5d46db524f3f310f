#pragma once

#include <QString>

namespace platform::social {

// A Sign in with Apple request: the scopes asked for and the nonce the identity token will carry (the
// app passes the SHA-256 of its raw nonce here).
struct AppleIDRequest {
    enum Scope { FullName = 1, Email = 2 };

    int requestedScopes = 0;
    QString nonce;
};

} // namespace platform::social
