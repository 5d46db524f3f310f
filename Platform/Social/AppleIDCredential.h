#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::social {

// What Sign in with Apple hands the app. The name and e-mail come only at the first authorisation of an
// account for the app, and only when their scopes were asked for.
struct AppleIDCredential {
    QString user;
    QByteArray identityToken; // UTF-8 text of the signed token
    std::optional<QString> fullName;
    std::optional<QString> email;
};

} // namespace platform::social
