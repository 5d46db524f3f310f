#pragma once

#include <QString>

namespace platform::cloud {

// What a sign-in presents to the account service: a Facebook access token, or an Apple identity token
// with the raw nonce whose SHA-256 the token carries.
struct Credential {
    QString providerID;
    QString token;
    QString rawNonce;

    static inline const QString facebookProviderID = QStringLiteral("facebook.com");
    static inline const QString appleProviderID = QStringLiteral("apple.com");

    static Credential facebook(const QString& accessToken) { return {facebookProviderID, accessToken, {}}; }
    static Credential apple(const QString& identityToken, const QString& rawNonce) {
        return {appleProviderID, identityToken, rawNonce};
    }
};

} // namespace platform::cloud
