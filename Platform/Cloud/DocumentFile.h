#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/CollectionCache.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/QueryIndex.h"
#include "Platform/Cloud/Value.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::cloud {

class ServiceDatabase;
struct QuerySql;

// The document database's storage: documents as rows of the service file (collection, identifier, CBOR
// body), and beside them the keys that queries filter and order by: each document's identifier and, for
// every field the declared indexes (QueryIndex) name in its collection, the field's value in an
// order-keeping byte form (QueryKey). A query runs as SQL over the keys and decodes only the documents it
// answers, so a page costs what it returns, not what its collection holds. Only a query a declared index
// serves is answered; any other is refused before the file is touched, so no query makes the store key a
// field. Each write stores its document's keys in its own transaction. The keyed fields become the declared
// ones when the file opens: a file keyed for other fields (an earlier version keyed whatever a query named)
// drops those keys and keys what is declared. Every write also appends to a log of changed documents; writes
// of a program that keeps no keys (an earlier version) are found there and keyed, and a file that never had
// keys, or whose log no longer reaches back to its keys, is keyed anew. Knows no rules: the document store
// checks them through the write hooks, and the maker's own tools (tests, benchmarks, seeding) write here
// directly.
class DocumentFile {
public:
    // Runs inside the write's transaction with the stored document (none when missing) and the fields
    // about to be written (for an update, the changes only); answers an error to refuse the write, and may
    // change the fields. Server-timestamp markers it leaves are resolved after it.
    using WriteCheck = std::function<std::optional<CloudError>(const std::optional<DocumentSnapshot>& stored,
                                                               Fields& fields)>;
    // Runs inside the write's transaction once the document is stored (reads through this file see it), with
    // the document as it was and as it is now (missing after a removal); may write other documents through
    // this file, which commit or roll back with the write. An error undoes it all.
    using AfterWrite = std::function<std::optional<CloudError>(const std::optional<DocumentSnapshot>& before,
                                                               const DocumentSnapshot& after)>;

    DocumentFile(ServiceDatabase& db, int maxDocumentBytes, std::vector<QueryIndex> indexes = {});

    bool isOpen() const;
    // No document in any collection; false when the file cannot be read.
    bool isEmpty();

    // cacheOnly answers from the documents this instance has read or written, without looking at the file:
    // a document never read answers "unavailable", a collection never read answers no documents.
    std::optional<CloudError> get(const QString& collection, const QString& id, DocumentSnapshot& result,
                                  bool cacheOnly = false);
    std::optional<CloudError> query(const Query& query, std::vector<DocumentSnapshot>& results,
                                    bool cacheOnly = false);

    // Creates a document; refused when one with that identifier exists.
    std::optional<CloudError> add(const QString& collection, const QString& id, Fields fields,
                                  const WriteCheck& check = {}, const AfterWrite& after = {});
    // Replaces the named top-level fields of an existing document; the others stay.
    std::optional<CloudError> update(const QString& collection, const QString& id, Fields changes,
                                     const WriteCheck& check = {}, const AfterWrite& after = {});
    // Deleting a missing document succeeds.
    std::optional<CloudError> remove(const QString& collection, const QString& id,
                                     const WriteCheck& check = {}, const AfterWrite& after = {});
    // Creates or replaces documents in one transaction, with no checks.
    std::optional<CloudError> set(const QString& collection,
                                  const std::vector<std::pair<QString, Fields>>& documents);
    std::optional<CloudError> set(const QString& collection, const QString& id, Fields fields);

    static void resolveServerTimestamps(Fields& fields, Timestamp now);

    // Runs inside every write's transaction, on the one path that stores a document, right after its change
    // is logged (change: the change's number; fields none: the document is gone), for what the service keeps
    // beside the documents; false fails the write.
    using StoredHook = std::function<bool(const QString& collection, const QString& id, const Fields* fields,
                                          qint64 change)>;
    void setStoredHook(StoredHook hook) { m_stored = std::move(hook); }

    // How many stored bodies this instance has decoded: what its reads have cost.
    qint64 documentsDecoded() const { return m_decoded; }

private:
    enum class WriteKind { Add, Update, Remove };
    std::optional<CloudError> write(WriteKind kind, const QString& collection, const QString& id,
                                    Fields fields, const WriteCheck& check, const AfterWrite& after);
    bool prepareTables();
    // Reads one stored document; false when the file fails (a missing one is none).
    bool read(const QString& collection, const QString& id, std::optional<Fields>& fields);
    // Keys the documents that writes of a program keeping no keys left without; false when the file fails.
    bool keysCurrent();
    bool rekeyAll();
    // Makes the keys of the fields in the collection that have none yet.
    bool keyFields(const QString& collection, const QStringList& fields);
    // Keys the declared fields that have no keys and drops the keys of fields no index declares.
    bool keepDeclaredKeys();
    // The identifiers the query's statement answers, at most rowLimit of them when it has a limit; false when
    // the file fails.
    bool queryIDs(const QuerySql& sql, qint64 rowLimit, QStringList& ids);
    // Replaces a document's keys (none: it is gone).
    bool storeKeys(const QString& collection, const QString& id, const Fields* fields);
    // The one path of every write, inside its transaction: the document's body (fields none: removed), its
    // keys, its change in the log, then the stored hook with the change's number. False when the file fails
    // or the hook refuses.
    bool storeDocument(const QString& collection, const QString& id, const Fields* fields,
                       const QByteArray& body);
    // What reads and writes of this instance saw, for reads that cannot reach the file.
    void remember(const QString& collection, const QString& id, std::shared_ptr<const Fields> fields);
    CloudError failed();

    ServiceDatabase& m_db;
    int m_maxDocumentBytes;
    std::vector<QueryIndex> m_indexes;
    bool m_tablesReady = false;
    qint64 m_keyedDataVersion = -1; // the file's data version when the keys were last found complete
    qint64 m_decoded = 0;
    std::map<QString, CollectionCache> m_seen;
    StoredHook m_stored;
};

} // namespace platform::cloud
