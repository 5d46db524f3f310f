#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/ServiceSwitches.h"
#include "Platform/Cloud/User.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform::cloud {

class IdentityProvider;
class ServiceDatabase;

// The hosted account service: sign-in with a Facebook or Apple credential, display-name change and
// sign-out. Accounts live in the service's file, one per provider identity, each with a 28-character
// identifier; the signed-in account is remembered in a session file so that it survives a restart.
// Answers arrive later on the main loop.
class AccountService {
public:
    using SignInCompletion = std::function<void(std::optional<CloudError> error, std::shared_ptr<User> user)>;
    using Completion = std::function<void(std::optional<CloudError> error)>;

    AccountService(ServiceDatabase& db, const IdentityProvider& identity,
                   const ServiceConfiguration& configuration, QString sessionFile);

    std::shared_ptr<User> currentUser() const { return m_currentUser; }
    // Empty when nobody is signed in.
    QString currentUserID() const;

    // Facebook: the access token must be one the identity provider issued and still valid. Apple: the
    // identity token's signature and time must be valid and its nonce hash must be the SHA-256 of the raw
    // nonce. A first sign-in creates the account, named after the Facebook profile or the full name Apple
    // handed over; an Apple account with no name yet takes the full name when one comes. A name over the
    // length is cut at a character's end (ServiceLimits::cutDisplayName); what is kept names nobody when the
    // service does not take it (ServiceLimits::displayNameFault: blank, or with a hidden or control
    // character).
    void signIn(const Credential& credential, SignInCompletion completion);
    // Sets (or, with none, clears) the signed-in account's display name; fails when nobody is signed in and
    // for a name the service does not take.
    void updateDisplayName(const std::optional<QString>& displayName, Completion completion);
    // Ends the session at once, as the client library does.
    std::optional<CloudError> signOut();

    ServiceSwitches& switches() { return m_switches; }

    // The maker's console: links a provider identity to an account with a chosen identifier (how the
    // administrators' accounts come to exist). False when the identifier or the identity is taken.
    bool createAccount(const QString& uid, const QString& providerID, const QString& subject,
                       const std::optional<QString>& displayName);

private:
    struct Identity {
        QString subject;
        QString name;
        QString email;
        // The name also names an existing account that has none.
        bool namesUnnamedAccount = false;
    };
    std::optional<Identity> verify(const Credential& credential, CloudError& error) const;
    QString acceptedName(const QString& name) const;
    std::shared_ptr<User> findOrCreateAccount(const QString& provider, const Identity& identity);
    std::shared_ptr<User> loadAccount(const QString& uid);
    void saveSession();
    // HMAC-SHA256 of the identifier with the service's own key; empty when the key is unavailable.
    QByteArray sessionSignature(const QString& uid);

    ServiceDatabase& m_db;
    const IdentityProvider& m_identity;
    const ServiceConfiguration& m_configuration;
    QString m_sessionFile;
    std::shared_ptr<User> m_currentUser;
    ServiceSwitches m_switches;
    DeferredWork m_deferred;
};

} // namespace platform::cloud
