#pragma once

#include <QString>

#include <optional>

namespace platform::cloud {

// What a sign-in presents to the account service: a Facebook access token, or an Apple identity token
// with the raw nonce whose SHA-256 the token carries and the full name Apple handed over (only at the first
// authorisation), which names an account that has no name yet.
struct Credential {
    QString providerID;
    QString token;
    QString rawNonce;
    std::optional<QString> fullName;

    static inline const QString facebookProviderID = QStringLiteral("facebook.com");
    static inline const QString appleProviderID = QStringLiteral("apple.com");

    static Credential facebook(const QString& accessToken) {
        return {facebookProviderID, accessToken, {}, {}};
    }
    static Credential apple(const QString& identityToken, const QString& rawNonce,
                            std::optional<QString> fullName = std::nullopt) {
        return {appleProviderID, identityToken, rawNonce, std::move(fullName)};
    }
};

} // namespace platform::cloud
