#pragma once

#include <QString>
#include <QStringList>

// The administrator accounts, compared character for character with the account service's user identifiers.
// A setting of the app: "adminUserIDs" of the shipped configuration (Bundle/AppConfiguration.json) when it is
// a list of texts, else the built-in two, which are also the deployed service rules' default administrators,
// so the app and the service agree unless a deployment changes both.
class QRVAdminUserIDs {
public:
    // Read once per process.
    static const QStringList& list();
    // The list a configuration file gives; the built-in one when the file, the key or a value is unusable
    // (logged when the key is there but broken).
    static QStringList read(const QString& configurationPath);
    static QStringList builtIn();
};

// The list the administrator rule uses.
inline const QStringList& kQRVAdminUserIDs() {
    return QRVAdminUserIDs::list();
}
