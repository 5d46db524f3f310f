/*
 * Keeps test accounts in a JSON state file as an "accounts" array of entries holding providerID,
 * userID, name and email, with an "appleAuthorized" flag added to Apple entries. Every read goes
 * back to the file, and every write replaces the whole array. It also allows one sign-in sheet at
 * a time through a QPointer that clears itself when the sheet is destroyed, and turns the test
 * switches into errors for the callers.
 */
#include "Platform/Social/SocialLogin.h"

#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Social/SignInSheet.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>

namespace platform::social {

namespace {

// Each character is a decimal digit drawn from the system random generator.
QString randomDigits(int count) {
    QString digits;
    for (int i = 0; i < count; ++i)
        digits.append(QChar('0' + QRandomGenerator::system()->bounded(10)));
    return digits;
}

// Facebook gives app-scoped numeric identifiers; Apple gives "<team digits>.<hex>.<digits>".
QString newUserID(const QString& providerID) {
    // The Apple format is "000", 3 digits, a dot, 32 hex characters from 16 random bytes, a dot
    // and 4 digits. Every other provider gets "10" followed by 14 digits, 16 characters in all.
    if (providerID == cloud::Credential::appleProviderID)
        return QStringLiteral("000") + randomDigits(3) + '.' +
               QString::fromLatin1(cloud::RandomIdentifier::bytes(16).toHex()) + '.' + randomDigits(4);
    return QStringLiteral("10") + randomDigits(14);
}

// Missing keys become empty strings; accounts() then drops entries whose userID is empty.
TestAccount accountFrom(const QJsonObject& entry) {
    return {entry.value("providerID").toString(), entry.value("userID").toString(),
            entry.value("name").toString(), entry.value("email").toString()};
}

} // namespace

SocialLogin::SocialLogin(cloud::IdentityProvider& identity, QString accountsFile)
    : m_identity(identity), m_file(std::move(accountsFile)) {}

SocialLogin::~SocialLogin() {
    // Stops a sheet still on screen from calling a completion after the service is gone. The
    // QPointer is null if the sheet has already been destroyed.
    if (m_sheet)
        m_sheet->abandon();
}

SocialLogin* SocialLogin::shared() {
    auto* services = cloud::CloudServices::shared();
    return services ? &services->socialLogin() : nullptr;
}

QJsonArray SocialLogin::readAccounts() const {
    return m_file.read().value("accounts").toArray();
}

std::vector<TestAccount> SocialLogin::accounts(const QString& providerID) const {
    std::vector<TestAccount> accounts;
    for (const QJsonValue& value : readAccounts()) {
        TestAccount account = accountFrom(value.toObject());
        if (account.providerID == providerID && !account.userID.isEmpty())
            accounts.push_back(std::move(account));
    }
    return accounts;
}

std::optional<TestAccount> SocialLogin::createAccount(const QString& providerID, const QString& name,
                                                      const QString& email) {
    // A blank name gives no account. The name and the e-mail are stored trimmed, and the e-mail
    // may end up empty.
    if (name.trimmed().isEmpty())
        return std::nullopt;
    TestAccount account{providerID, newUserID(providerID), name.trimmed(), email.trimmed()};
    QJsonArray entries = readAccounts();
    entries.append(QJsonObject{{"providerID", account.providerID},
                               {"userID", account.userID},
                               {"name", account.name},
                               {"email", account.email}});
    // If the write fails, no account is returned, even though an identifier was already generated.
    if (!m_file.write(QJsonObject{{"accounts", entries}}))
        return std::nullopt;
    return account;
}

bool SocialLogin::takeFirstAppleAuthorization(const QString& userID) {
    QJsonArray entries = readAccounts();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject entry = entries[i].toObject();
        // Only an entry matching both the userID and the Apple provider counts. The first such
        // entry decides the result.
        if (entry.value("userID").toString() != userID ||
            entry.value("providerID").toString() != cloud::Credential::appleProviderID)
            continue;
        // Already authorized gives false, and nothing is written.
        if (entry.value("appleAuthorized").toBool())
            return false;
        entry.insert("appleAuthorized", true);
        entries[i] = entry;
        m_file.write(QJsonObject{{"accounts", entries}});
        return true;
    }
    return false;
}

bool SocialLogin::presentSheet(const QString& providerID, QWidget* from,
                               std::function<void(std::optional<TestAccount>)> completion) {
    // The QPointer becomes null once the previous sheet is destroyed, so a new sheet can be shown
    // after it.
    if (m_sheet)
        return false;
    QWidget* window = cloud::ServiceOverlay::hostWindow(from);
    if (!window)
        return false;
    m_sheet = new SignInSheet(window, *this, providerID, std::move(completion));
    return true;
}

SignInSheet* SocialLogin::sheet() const {
    return m_sheet;
}

std::optional<SocialError> SocialLogin::takeFailure() {
    // Checked before the offline switch, so when both are set the Failed error is the one
    // returned.
    if (m_switches.takeFailNext())
        return SocialError(SocialError::Code::Failed, QStringLiteral("The operation couldn’t be completed."));
    if (m_switches.isOffline())
        return SocialError(SocialError::Code::Network,
                           QStringLiteral("The Internet connection appears to be offline."));
    return std::nullopt;
}

} // namespace platform::social
