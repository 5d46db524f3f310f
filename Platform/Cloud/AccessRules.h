#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform::cloud {

class DocumentFile;
class DocumentSnapshot;
class Query;
class User;

// What the service knows besides the written document, for the write checks: the caller's account as the
// account service holds it (null when nobody is signed in), the database inside the write's transaction, and
// the file store's own addresses.
struct WriteContext {
    const User* account = nullptr;
    DocumentFile& file;
    // The address the file store hands out for a stored path.
    std::function<QUrl(const QString& path)> downloadURL;
    // The stored path an address of the file store names; none for any other address.
    std::function<std::optional<QString>(const QUrl& url)> pathOf;
};

// The security rules a deployment gives the hosted services, as its makers write them; the document store
// and the file store stay generic and ask here after the service's own limits (ServiceLimits) have passed.
// The caller is a user identifier, empty when nobody is signed in. A refusal is an error answered through the
// call's completion. A service deployed without rules of its own is locked: this base refuses every client
// read and write (the maker's console is never asked).
class AccessRules {
public:
    virtual ~AccessRules() = default;

    virtual std::optional<CloudError> checkGet(const QString& callerID, const DocumentSnapshot& stored) const;
    virtual std::optional<CloudError> checkQuery(const QString& callerID, const Query& query) const;
    // The write checks run inside the write and may set the fields the service owns; the context's file
    // reads the database inside the same transaction.
    virtual std::optional<CloudError> checkAdd(const QString& callerID, const QString& collection,
                                               Fields& fields, WriteContext& context) const;
    // The identifier a new document takes, after checkAdd (a rule may tie it to the document's fields).
    virtual std::optional<CloudError> checkAddedID(const QString& collection, const QString& id,
                                                   const Fields& fields) const;
    virtual std::optional<CloudError> checkUpdate(const QString& callerID, const DocumentSnapshot& stored,
                                                  Fields& changes, WriteContext& context) const;
    virtual std::optional<CloudError> checkDelete(const QString& callerID,
                                                  const DocumentSnapshot& stored) const;
    // After a checked write is stored and before it commits: the service's own derived writes (figures
    // counted from other documents), made through file so that they commit or fail with the write. before
    // is the document as it was (none for an add), after as it is now (missing after a delete).
    virtual std::optional<CloudError> afterWrite(const std::optional<DocumentSnapshot>& before,
                                                 const DocumentSnapshot& after, DocumentFile& file) const;

    // Who may store what where, before the contents are looked at (on the service's main loop).
    virtual std::optional<CloudError> checkUpload(const QString& callerID, const QString& path,
                                                  const QByteArray& bytes, bool exists) const;
    // The contents of an upload that checkUpload passed. Runs on a worker thread, so that a costly look
    // (decoding a picture) holds up no other call: it reads nothing but its arguments and constants. It may
    // put in the bytes' place what the store keeps instead (the service's own encoding of a picture).
    virtual std::optional<CloudError> checkUploadedBytes(const QString& path, QByteArray& bytes) const;
    // The download address of a stored file, asked by the caller.
    virtual std::optional<CloudError> checkDownload(const QString& callerID, const QString& path) const;
    // Removing a stored file; the uploader is the account that stored it (empty for a caller signed out,
    // none when the store does not know).
    virtual std::optional<CloudError> checkFileDelete(const QString& callerID, const QString& path,
                                                      const std::optional<QString>& uploaderID) const;

    // The fields of the collection's documents that name files of the file store, by path or by the address
    // the store handed out: the files they name are kept. No other field of a document keeps a file.
    virtual QStringList fileFields(const QString& collection) const;

    // Whether the caller's document writes count against its budget (WriteBudget); the base holds everyone
    // to it.
    virtual bool isBudgeted(const QString& callerID) const;

    // The file store's refusal, as the hosted one words it.
    static CloudError fileRefused(const QString& path);
};

} // namespace platform::cloud
