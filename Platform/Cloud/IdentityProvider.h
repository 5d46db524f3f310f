#pragma once

#include "Platform/Cloud/AppleIdentity.h"
#include "Platform/Cloud/FacebookProfile.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace platform::cloud {

class ServiceDatabase;

// The identity providers behind the social sign-in: the sign-in sheet asks it for credentials, the
// account service checks them. Facebook access tokens are random texts that this provider remembers, with
// the profile they stand for, for as long as the program runs: no file keeps them, and the account service
// keeps none after a sign-in (only the account's identifier, provider and subject). Apple identity tokens
// are signed statements (header, claims and an HMAC-SHA256 signature with a secret kept in the service's
// file) that carry the nonce hash.
class IdentityProvider {
public:
    explicit IdentityProvider(ServiceDatabase& db);

    // A new access token for the profile with the permissions the person granted, valid for 60 days (or
    // until the program ends).
    QString issueFacebookToken(const FacebookProfile& profile,
                               const QStringList& permissions = {QStringLiteral("public_profile")});
    // The profile of a valid, unexpired token.
    std::optional<FacebookProfile> facebookProfile(const QString& accessToken) const;
    // What a valid, unexpired token allows; empty for any other.
    QStringList facebookPermissions(const QString& accessToken) const;

    // A new identity token, valid for ten minutes; empty when the signing secret is unavailable.
    QString issueAppleIdentityToken(const QString& subject, const QString& email, const QString& nonceHash);
    // The claims of a token whose signature, issuer and time are valid.
    std::optional<AppleIdentity> verifyAppleIdentityToken(const QString& token) const;

    // SHA-256 of the text's UTF-8 bytes, 64 lower-case hexadecimal characters.
    static QString sha256Hex(const QString& text);

private:
    struct FacebookGrant {
        FacebookProfile profile;
        qint64 expires = 0; // seconds since the epoch
        QStringList permissions;
    };
    // The grant of a valid, unexpired token; null for any other.
    const FacebookGrant* facebookGrant(const QString& accessToken) const;
    QByteArray signingSecret() const;

    ServiceDatabase& m_db;
    mutable QByteArray m_secret;
    std::map<QString, FacebookGrant> m_facebookTokens;
};

} // namespace platform::cloud
