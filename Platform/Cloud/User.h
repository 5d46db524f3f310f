#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::cloud {

class AccountService;

// The signed-in account as the account service hands it out. The service owns it: a sign-out or another
// sign-in ends its life, so weak references to it die with the session.
class User {
public:
    User(QString uid, QString providerID, std::optional<QString> displayName, std::optional<QUrl> photoURL)
        : m_uid(std::move(uid)), m_providerID(std::move(providerID)), m_displayName(std::move(displayName)),
          m_photoURL(std::move(photoURL)) {}

    const QString& uid() const { return m_uid; } // 28 letters and digits
    const QString& providerID() const { return m_providerID; }
    const std::optional<QString>& displayName() const { return m_displayName; }
    const std::optional<QUrl>& photoURL() const { return m_photoURL; }

private:
    friend class AccountService;
    QString m_uid;
    QString m_providerID;
    std::optional<QString> m_displayName;
    std::optional<QUrl> m_photoURL;
};

} // namespace platform::cloud
