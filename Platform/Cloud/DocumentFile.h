#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/CollectionCache.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform::cloud {

class ServiceDatabase;

// The document database's storage: documents as rows of the service file (collection, identifier, CBOR
// body) and, per collection, a cache in memory that queries run over. Every write also appends to a log
// of changed documents; when the file's data version shows that another process wrote, the caches take
// in just the documents it changed (or reload, when the log no longer reaches back far enough). Knows no
// rules: the document store checks them through the write hooks, and the maker's own tools (tests,
// benchmarks, seeding) write here directly.
class DocumentFile {
public:
    // Runs inside the write's transaction with the stored document (none when missing) and the fields
    // about to be written (for an update, the changes only); answers an error to refuse the write, and may
    // change the fields. Server-timestamp markers it leaves are resolved after it.
    using WriteCheck = std::function<std::optional<CloudError>(const std::optional<DocumentSnapshot>& stored,
                                                               Fields& fields)>;
    // Runs inside the write's transaction once the document is stored (the caches show it), with the
    // document as it was and as it is now (missing after a removal); may write other documents through this
    // file, which commit or roll back with the write. An error undoes it all.
    using AfterWrite = std::function<std::optional<CloudError>(const std::optional<DocumentSnapshot>& before,
                                                               const DocumentSnapshot& after)>;

    DocumentFile(ServiceDatabase& db, int maxDocumentBytes);

    bool isOpen() const;
    // No document in any collection; false when the file cannot be read.
    bool isEmpty();

    // cacheOnly answers from what this instance already holds, without looking at the file: a document
    // never read answers "unavailable", a collection never read answers no documents.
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

private:
    enum class WriteKind { Add, Update, Remove };
    std::optional<CloudError> write(WriteKind kind, const QString& collection, const QString& id,
                                    Fields fields, const WriteCheck& check, const AfterWrite& after);
    // The collection's cache, brought up to date with the file; null when the file cannot be read.
    CollectionCache* fresh(const QString& collection);
    bool load(const QString& collection, CollectionCache& cache);
    // Applies the other processes' changes to the loaded caches; runs inside a transaction.
    bool catchUp();
    // Logs a written document; answers its change number.
    std::optional<qint64> recordChange(const QString& collection, const QString& id);
    CloudError failed();

    ServiceDatabase& m_db;
    int m_maxDocumentBytes;
    qint64 m_seenDataVersion = -1;
    qint64 m_lastChange = -1; // the last change the caches hold; -1 before the first look
    // Node-based: a cache stays where it is while a write's check reads another collection.
    std::map<QString, CollectionCache> m_caches;
};

} // namespace platform::cloud
