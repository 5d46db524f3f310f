#pragma once

#include "Platform/Foundation/AppNames.h"
#include "Platform/ObjectStore/Database.h"
#include "Platform/Sql/SqliteStatement.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QPasswordDigestor>

// The file key of earlier versions, derived here on its own rather than through the store: PBKDF2-HMAC-SHA512
// of the application key with the app's store salt, 64000 rounds, 32 bytes.
inline QByteArray earlierFileKey(const QByteArray& applicationKey) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha512, applicationKey,
                                              platform::AppNames::current().storeKeySalt, 64000, 32);
}

// Puts an open store file, its log written into it, wholly under the earlier versions' key, as they wrote it;
// the connection's later writes use that key as well. SQLCipher answers success whether or not the change
// committed: a test checks the file afterwards.
inline void putUnderEarlierFileKey(platform::store::Database& db, const QByteArray& applicationKey) {
    sqlite3* handle = static_cast<sqlite3*>(db.nativeHandle());
    QByteArray sql = "PRAGMA rekey = \"x'" + earlierFileKey(applicationKey).toHex() + "'\"";
    platform::sql::execute(handle, sql.constData());
    sql.fill('\0');
    platform::sql::execute(handle, "PRAGMA wal_checkpoint(TRUNCATE)");
}
