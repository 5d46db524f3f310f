/*
 * Signs people in through identity providers, keeps their accounts in the service database, and
 * remembers the signed-in account in a session file signed with a database secret. A credential is
 * first verified into an identity. That identity is then matched to an account by provider and
 * subject inside a write transaction, and an account is created when none exists. Sign-in and name
 * changes run as work posted to m_deferred, so their completions are answered later, while signOut
 * answers at once. m_currentUser is the state the methods share: it is restored from the session
 * file at construction and written back after each sign-in and sign-out.
 */
#include "Platform/Cloud/AccountService.h"

#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Cloud/ServiceLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageAuthenticationCode>

namespace platform::cloud {

namespace {

// New account identifiers are 28 random alphanumeric characters.
constexpr int kUserIDLength = 28;

CloudError invalidCredential() {
    return {CloudError::Code::Unauthenticated,
            QStringLiteral("The supplied auth credential is malformed or has expired.")};
}

// A NULL column reads as none rather than as empty text, so a cleared value stays distinct from an
// empty one.
std::optional<QString> optionalText(const sql::SqliteStatement& st, int column) {
    if (st.isNull(column))
        return std::nullopt;
    return st.text(column);
}

const QString kSessionKeyName = QStringLiteral("session-signing-key");

} // namespace

// A name a provider hands over is cut to the service's length, then names the account only when the service
// takes what is kept as every name it keeps (ServiceLimits::displayNameFault); otherwise the account starts
// without one.
QString AccountService::acceptedName(const QString& name) const {
    const QString cut = ServiceLimits::cutDisplayName(name, m_configuration.maxDisplayNameLength);
    return ServiceLimits::displayNameFault(cut) ? QString() : cut;
}

AccountService::AccountService(ServiceDatabase& db, const IdentityProvider& identity,
                               const ServiceConfiguration& configuration, QString sessionFile)
    : m_db(db), m_identity(identity), m_configuration(configuration), m_sessionFile(std::move(sessionFile)) {
    // A missing or unreadable session file leaves nobody signed in.
    QFile file(m_sessionFile);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonObject session = QJsonDocument::fromJson(file.readAll()).object();
        const QString uid = session.value("uid").toString();
        const QByteArray signature = QByteArray::fromBase64(session.value("signature").toString().toLatin1());
        // Only a session this service signed counts: an edited file signs nobody in.
        const QByteArray expected = sessionSignature(uid);
        // An empty uid, or an empty expected signature as when no signing key exists, also signs
        // nobody in.
        if (!uid.isEmpty() && !expected.isEmpty() && signature == expected)
            m_currentUser = loadAccount(uid);
    }
}

QByteArray AccountService::sessionSignature(const QString& uid) {
    const QByteArray key = m_db.secret(kSessionKeyName);
    // Without a key there is no signature to compare, and the constructor treats the empty result
    // as no match.
    if (key.isEmpty())
        return {};
    return QMessageAuthenticationCode::hash(uid.toUtf8(), key, QCryptographicHash::Sha256);
}

QString AccountService::currentUserID() const {
    return m_currentUser ? m_currentUser->uid() : QString();
}

std::shared_ptr<User> AccountService::loadAccount(const QString& uid) {
    // Columns 0 to 2 are read below by index. A missing row or a statement that could not be
    // prepared gives null.
    auto select = m_db.statement("SELECT provider, display_name, photo_url FROM accounts WHERE uid = ?1");
    if (!select || !select->bind(1, uid).step())
        return nullptr;
    std::optional<QUrl> photo;
    if (auto text = optionalText(*select, 2))
        photo = QUrl(*text);
    return std::make_shared<User>(uid, select->text(0), optionalText(*select, 1), photo);
}

std::shared_ptr<User> AccountService::findOrCreateAccount(const QString& provider, const Identity& identity) {
    // Each early return below leaves without committing, so the lookup and the insert are not
    // committed apart.
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive())
        return nullptr;
    QString uid;
    {
        auto select = m_db.statement("SELECT uid FROM accounts WHERE provider = ?1 AND subject = ?2");
        if (!select)
            return nullptr;
        if (select->bind(1, provider).bind(2, identity.subject).step())
            uid = select->text(0);
    }
    // No account exists yet for this provider and subject, so a new random identifier is made.
    if (uid.isEmpty()) {
        uid = RandomIdentifier::alphanumeric(kUserIDLength);
        auto insert = m_db.statement(
            "INSERT INTO accounts(uid, provider, subject, display_name, email) VALUES(?1, ?2, ?3, ?4, ?5)");
        if (!insert)
            return nullptr;
        insert->bind(1, uid).bind(2, provider).bind(3, identity.subject).bind(5, identity.email);
        // An empty name is left unbound, so the column stays NULL rather than holding empty text.
        if (!identity.name.isEmpty())
            insert->bind(4, identity.name);
        if (!insert->run())
            return nullptr;
    } else if (identity.namesUnnamedAccount) {
        // Only a missing or blank stored name is filled, so a name already set is never
        // overwritten.
        auto name = m_db.statement("UPDATE accounts SET display_name = ?1 WHERE uid = ?2 AND "
                                   "(display_name IS NULL OR trim(display_name) = '')");
        if (!name || !name->bind(1, identity.name).bind(2, uid).run())
            return nullptr;
    }
    auto user = loadAccount(uid);
    // The account is loaded inside the transaction, which commits only when the load succeeded. A
    // failed commit also gives null.
    return user && transaction.commit() ? user : nullptr;
}

std::optional<AccountService::Identity> AccountService::verify(const Credential& credential,
                                                               CloudError& error) const {
    // The error starts as the invalid-credential one, so each return of none below carries an
    // error.
    error = invalidCredential();
    if (credential.providerID == Credential::facebookProviderID) {
        if (auto profile = m_identity.facebookProfile(credential.token))
            return Identity{profile->userID, acceptedName(profile->name), profile->email};
        return std::nullopt;
    }
    if (credential.providerID == Credential::appleProviderID) {
        auto identity = m_identity.verifyAppleIdentityToken(credential.token);
        if (!identity)
            return std::nullopt;
        // The SHA-256 hex of the raw nonce must equal the hash the token carries. An empty raw
        // nonce is refused outright.
        if (credential.rawNonce.isEmpty() ||
            IdentityProvider::sha256Hex(credential.rawNonce) != identity->nonceHash) {
            error = CloudError(CloudError::Code::Unauthenticated,
                               QStringLiteral("The nonce does not match the one in the identity token."));
            return std::nullopt;
        }
        const QString name = acceptedName(credential.fullName.value_or(QString()).trimmed());
        // namesUnnamedAccount is set only when an accepted name remains; a full name made only of
        // spaces trims to empty and names nothing.
        return Identity{identity->subject, name, identity->email, !name.isEmpty()};
    }
    error = CloudError::invalidArgument(QStringLiteral("Unknown sign-in provider: ") + credential.providerID);
    return std::nullopt;
}

void AccountService::signIn(const Credential& credential, SignInCompletion completion) {
    m_deferred.post([this, credential, completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error, std::shared_ptr<User> user) {
            if (completion)
                completion(std::move(error), std::move(user));
        };
        // A failure queued in m_switches answers first and skips the whole sign-in.
        if (auto failure = m_switches.takeFailure())
            return answer(failure, nullptr);
        CloudError error = invalidCredential();
        const auto identity = verify(credential, error);
        if (!identity)
            return answer(error, nullptr);
        auto user = findOrCreateAccount(credential.providerID, *identity);
        // A null account means a database step failed, so the database's last failure is answered.
        if (!user)
            return answer(m_db.failure(), nullptr);
        // The session is saved before the completion runs, so a restart after sign-in finds this
        // account.
        m_currentUser = user;
        saveSession();
        answer(std::nullopt, user);
    });
}

void AccountService::updateDisplayName(const std::optional<QString>& displayName, Completion completion) {
    // The account is captured at call time. If a different account, or nobody, is signed in by the
    // time the work runs, the change is refused.
    m_deferred.post([this, user = m_currentUser, displayName, completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error) {
            if (completion)
                completion(std::move(error));
        };
        if (auto failure = m_switches.takeFailure())
            return answer(failure);
        if (!user || user != m_currentUser)
            return answer(
                CloudError(CloudError::Code::Unauthenticated, QStringLiteral("No user is signed in.")));
        // Length is counted in QString units, so characters outside the basic plane count twice.
        if (displayName && displayName->size() > m_configuration.maxDisplayNameLength)
            return answer(CloudError::invalidArgument(QStringLiteral("The display name is too long.")));
        if (displayName && ServiceLimits::displayNameFault(*displayName))
            return answer(CloudError::invalidArgument(QStringLiteral(
                "The display name is one line of visible characters, without control or hidden characters.")));
        auto update = m_db.statement("UPDATE accounts SET display_name = ?1 WHERE uid = ?2");
        if (!update)
            return answer(m_db.failure());
        // A name of none leaves parameter 1 unbound, which stores NULL and clears the name.
        if (displayName)
            update->bind(1, *displayName);
        if (!update->bind(2, user->uid()).run())
            return answer(m_db.failure());
        // The shared User object changes only after the row is written, so a failed write leaves
        // both as they were.
        user->m_displayName = displayName;
        answer(std::nullopt);
    });
}

std::optional<CloudError> AccountService::signOut() {
    // Answers synchronously; a failure taken from m_switches leaves the session as it was.
    if (auto failure = m_switches.takeFailNext())
        return failure;
    m_currentUser.reset();
    saveSession();
    return std::nullopt;
}

bool AccountService::createAccount(const QString& uid, const QString& providerID, const QString& subject,
                                   const std::optional<QString>& displayName) {
    auto insert =
        m_db.statement("INSERT INTO accounts(uid, provider, subject, display_name) VALUES(?1, ?2, ?3, ?4)");
    // Refuses an empty uid or subject. No email is stored for accounts made here.
    if (!insert || uid.isEmpty() || subject.isEmpty())
        return false;
    insert->bind(1, uid).bind(2, providerID).bind(3, subject);
    if (displayName)
        insert->bind(4, *displayName);
    return insert->run();
}

void AccountService::saveSession() {
    if (!m_currentUser) {
        // When signed out, the session file is removed, so the next start signs nobody in.
        QFile::remove(m_sessionFile);
        return;
    }
    QDir().mkpath(QFileInfo(m_sessionFile).absolutePath());
    const QString uid = m_currentUser->uid();
    const QString signature = QString::fromLatin1(sessionSignature(uid).toBase64());
    // A session that cannot be written whole leaves the one before it in place (the log says so).
    platform::safefile::replace(
        m_sessionFile,
        QJsonDocument(QJsonObject{{"uid", uid}, {"signature", signature}}).toJson(QJsonDocument::Compact));
}

} // namespace platform::cloud
