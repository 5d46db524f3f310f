/*
 * Holds the app's push registration token: it is loaded from the state file at construction, and
 * otherwise issued only after a non-empty device token arrives. setAPNSToken posts the issuing
 * step to m_deferred, where a failure switch can stop it; on success the token is saved and
 * reported. setDelegate and issuing both call report, which posts the delivery and drops it if the
 * token changed meanwhile.
 */
#include "Platform/Cloud/MessagingClient.h"

#include "Platform/Cloud/MessagingDelegate.h"
#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Foundation/Log.h"

#include <QJsonObject>

namespace platform::cloud {

namespace {

// The shape of the hosted service's tokens: an installation identifier, then a long opaque part.
QString newRegistrationToken() {
    // 100 random bytes become 134 base64url characters without padding.
    const auto opaque =
        RandomIdentifier::bytes(100).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return RandomIdentifier::alphanumeric(22) + QStringLiteral(":APA91b") + QString::fromLatin1(opaque);
}

} // namespace

MessagingClient::MessagingClient(QString stateFile) : m_file(std::move(stateFile)) {
    // A missing or unreadable file leaves the token empty, so fcmToken returns nullopt until a
    // token is issued.
    m_token = m_file.read().value("registrationToken").toString();
}

std::optional<QString> MessagingClient::fcmToken() const {
    if (m_token.isEmpty())
        return std::nullopt;
    return m_token;
}

void MessagingClient::setDelegate(MessagingDelegate* delegate) {
    m_delegate = delegate;
    if (m_delegate && !m_token.isEmpty())
        report();
}

void MessagingClient::setAPNSToken(const QByteArray& deviceToken, APNSTokenType type) {
    m_apnsToken = deviceToken;
    m_apnsTokenType = type;
    // An existing token is kept when the device token changes, and an empty device token never
    // starts issuing.
    if (!m_token.isEmpty() || deviceToken.isEmpty())
        return;
    m_deferred.post([this] {
        // Checked again when the task runs: several calls before it runs post several tasks, and
        // only the first to run issues a token.
        if (!m_token.isEmpty())
            return;
        if (m_switches.takeFailure()) {
            platform::log(QStringLiteral("Messaging: the registration token could not be fetched"));
            return;
        }
        m_token = newRegistrationToken();
        // A failed save is only logged; the token still lives in memory and is reported.
        if (!m_file.write(QJsonObject{{"registrationToken", m_token}}))
            platform::log(QStringLiteral("Messaging: could not save ") + m_file.path());
        report();
    });
}

void MessagingClient::report() {
    // The token is captured by value, so a report that runs after the token changed is skipped
    // rather than delivering a stale one.
    m_deferred.post([this, token = m_token] {
        // The delegate is read when the task runs, so one unset in the meantime gets nothing.
        if (m_delegate && token == m_token)
            m_delegate->didReceiveRegistrationToken(token);
    });
}

void MessagingClient::appDidReceiveMessage(const QVariantMap&) {
    ++m_receivedMessages;
}

} // namespace platform::cloud
