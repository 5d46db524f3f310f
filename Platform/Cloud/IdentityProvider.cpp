/*
 * Issues and checks two kinds of sign-in credential. Facebook access tokens are random texts kept
 * in m_facebookTokens with the profile, permissions and expiry they were issued with.
 * facebookProfile and facebookPermissions both go through facebookGrant, which rejects empty,
 * unknown and expired tokens. Apple identity tokens are compact JWTs signed with HMAC-SHA256 under
 * a secret that signingSecret reads from the service database on first use. Verification
 * recomputes the signature over the first two parts, compares the bytes in constant time, and only
 * then decodes the claims and checks the issuer, the expiry and a non-empty subject.
 */
#include "Platform/Cloud/IdentityProvider.h"

#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Cloud/ServiceDatabase.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

namespace platform::cloud {

namespace {

// 60 days: 60 × 24 × 60 × 60 = 5,184,000 seconds.
constexpr qint64 kFacebookTokenLifetimeSeconds = 60LL * 24 * 60 * 60;
// Ten minutes, 600 seconds from the moment of issue.
constexpr qint64 kAppleTokenLifetimeSeconds = 10 * 60;
const QString kAppleIssuer = QStringLiteral("https://appleid.apple.com");
// URL-safe base64 without '=' padding; issuing and verifying must use the same flags, or the
// recomputed signature never matches.
const auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

// 32 raw bytes; issuing and verifying both sign the same "header.claims" bytes.
QByteArray sign(const QByteArray& secret, const QByteArray& message) {
    return QMessageAuthenticationCode::hash(message, secret, QCryptographicHash::Sha256);
}

// Compares in time that does not depend on where the texts first differ.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // The XOR of each byte pair is ORed in, so every byte is visited and any single difference
    // leaves a non-zero result.
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

IdentityProvider::IdentityProvider(ServiceDatabase& db) : m_db(db) {}

QString IdentityProvider::sha256Hex(const QString& text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

QString IdentityProvider::issueFacebookToken(const FacebookProfile& profile, const QStringList& permissions) {
    // 60 random alphanumerics follow the prefix; a repeated token would overwrite the earlier
    // grant in the map.
    const QString token = QStringLiteral("EAA") + RandomIdentifier::alphanumeric(60);
    // The expiry is an absolute second count; grants live only in memory.
    m_facebookTokens[token] = {profile, QDateTime::currentSecsSinceEpoch() + kFacebookTokenLifetimeSeconds,
                               permissions};
    return token;
}

const IdentityProvider::FacebookGrant* IdentityProvider::facebookGrant(const QString& accessToken) const {
    auto it = m_facebookTokens.find(accessToken);
    // The comparison is strict, so a token is still accepted in its expiry second and refused from
    // the next one.
    if (accessToken.isEmpty() || it == m_facebookTokens.end() ||
        it->second.expires < QDateTime::currentSecsSinceEpoch())
        return nullptr;
    // The pointer stays valid only until the map is next modified, so the public callers copy out
    // of it at once.
    return &it->second;
}

std::optional<FacebookProfile> IdentityProvider::facebookProfile(const QString& accessToken) const {
    const FacebookGrant* grant = facebookGrant(accessToken);
    return grant ? std::optional(grant->profile) : std::nullopt;
}

QStringList IdentityProvider::facebookPermissions(const QString& accessToken) const {
    const FacebookGrant* grant = facebookGrant(accessToken);
    return grant ? grant->permissions : QStringList();
}

// Only a non-empty secret is cached, so an empty result from the database is fetched again on the
// next call.
QByteArray IdentityProvider::signingSecret() const {
    if (!m_secret.isEmpty())
        return m_secret;
    m_secret = m_db.secret(QStringLiteral("apple-signing-key"));
    return m_secret;
}

QString IdentityProvider::issueAppleIdentityToken(const QString& subject, const QString& email,
                                                  const QString& nonceHash) {
    const QByteArray secret = signingSecret();
    // Without a secret no token is issued; the caller gets an empty string.
    if (secret.isEmpty())
        return {};
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QJsonObject header{{"alg", "HS256"}, {"typ", "JWT"}};
    // Times are JSON numbers (doubles), which hold whole seconds exactly; exp is iat + 600.
    const QJsonObject claims{{"iss", kAppleIssuer}, {"sub", subject},
                             {"email", email},      {"nonce", nonceHash},
                             {"iat", double(now)},  {"exp", double(now + kAppleTokenLifetimeSeconds)}};
    const QByteArray signedPart = QJsonDocument(header).toJson(QJsonDocument::Compact).toBase64(kBase64Url) +
                                  '.' +
                                  QJsonDocument(claims).toJson(QJsonDocument::Compact).toBase64(kBase64Url);
    // The result is header.claims.signature; every part is base64url ASCII, so the Latin-1
    // conversion loses nothing.
    return QString::fromLatin1(signedPart + '.' + sign(secret, signedPart).toBase64(kBase64Url));
}

std::optional<AppleIdentity> IdentityProvider::verifyAppleIdentityToken(const QString& token) const {
    const QByteArray bytes = token.toLatin1();
    const QList<QByteArray> parts = bytes.split('.');
    const QByteArray secret = signingSecret();
    // Exactly three dot-separated parts are required: "a.b" or "a.b.c.d" gives nullopt.
    if (parts.size() != 3 || secret.isEmpty())
        return std::nullopt;
    // The first two parts are rejoined as received, so the signature covers the transmitted bytes
    // and not a re-serialisation.
    const QByteArray signedPart = parts[0] + '.' + parts[1];
    const auto signature = QByteArray::fromBase64Encoding(parts[2], kBase64Url);
    // The signature is checked before any claim is decoded.
    if (!signature || !sameBytes(*signature, sign(secret, signedPart)))
        return std::nullopt;
    const auto claimsBytes = QByteArray::fromBase64Encoding(parts[1], kBase64Url);
    if (!claimsBytes)
        return std::nullopt;
    // Invalid JSON or a non-object gives an empty object, whose missing iss then fails the issuer
    // test.
    const QJsonObject claims = QJsonDocument::fromJson(*claimsBytes).object();
    // A missing exp reads as 0, which is already past, so the token is refused.
    const qint64 expires = qint64(claims.value("exp").toDouble());
    if (claims.value("iss").toString() != kAppleIssuer || expires < QDateTime::currentSecsSinceEpoch())
        return std::nullopt;
    AppleIdentity identity{claims.value("sub").toString(), claims.value("email").toString(),
                           claims.value("nonce").toString()};
    // A correctly signed token without a subject is still refused.
    if (identity.subject.isEmpty())
        return std::nullopt;
    return identity;
}

} // namespace platform::cloud
