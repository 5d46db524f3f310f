#include "Platform/Cloud/DocumentFile.h"

#include "Platform/Cloud/QueryEvaluator.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ValueCodec.h"

#include <QHash>

namespace platform::cloud {

namespace {

// How many changed documents the log keeps for processes that have not looked for a while.
constexpr qint64 kChangesKept = 10000;

} // namespace

DocumentFile::DocumentFile(ServiceDatabase& db, int maxDocumentBytes)
    : m_db(db), m_maxDocumentBytes(maxDocumentBytes) {}

bool DocumentFile::isOpen() const {
    return m_db.isOpen();
}

bool DocumentFile::isEmpty() {
    auto any = m_db.statement("SELECT 1 FROM documents LIMIT 1");
    return any && !any->step() && !any->failed();
}

CloudError DocumentFile::failed() {
    // What the caches hold may no longer match the file: read it all again next time.
    for (auto& [name, cache] : m_caches)
        cache.unload();
    m_seenDataVersion = -1;
    return m_db.failure();
}

void DocumentFile::resolveServerTimestamps(Fields& fields, Timestamp now) {
    for (auto& [name, value] : fields) {
        if (value.type() == Value::Type::ServerTimestamp) {
            value = Value(now);
        } else if (const Fields* map = value.map()) {
            Fields copy = *map;
            resolveServerTimestamps(copy, now);
            value = Value(std::move(copy));
        }
    }
}

bool DocumentFile::load(const QString& collection, CollectionCache& cache) {
    auto rows = m_db.statement("SELECT id, body FROM documents WHERE collection = ?1");
    if (!rows)
        return false;
    cache.reset();
    rows->bind(1, collection);
    while (rows->step()) {
        auto fields = ValueCodec::decode(rows->blob(1));
        if (fields)
            cache.put(rows->text(0), std::make_shared<const Fields>(std::move(*fields)));
    }
    if (rows->failed()) {
        cache.unload();
        return false;
    }
    return true;
}

bool DocumentFile::catchUp() {
    auto range = m_db.statement("SELECT MIN(seq), MAX(seq) FROM changes");
    if (!range || !range->step())
        return false;
    const bool empty = range->isNull(1);
    const qint64 first = empty ? 0 : range->integer(0);
    const qint64 last = empty ? 0 : range->integer(1);
    if (m_lastChange < 0) { // the first look: no cache is loaded yet
        m_lastChange = last;
        return true;
    }
    if (empty || first > m_lastChange + 1) {
        // The log no longer reaches back to what the caches hold.
        for (auto& [name, cache] : m_caches)
            cache.unload();
        m_lastChange = last;
        return true;
    }
    auto changes = m_db.statement("SELECT collection, id FROM changes WHERE seq > ?1 ORDER BY seq");
    auto body = m_db.statement("SELECT body FROM documents WHERE collection = ?1 AND id = ?2");
    if (!changes || !body)
        return false;
    changes->bind(1, m_lastChange);
    while (changes->step()) {
        auto it = m_caches.find(changes->text(0));
        if (it == m_caches.end() || !it->second.isLoaded())
            continue;
        const QString id = changes->text(1);
        body->reset();
        body->bind(1, it->first).bind(2, id);
        std::optional<Fields> fields;
        if (body->step())
            fields = ValueCodec::decode(body->blob(0));
        if (body->failed())
            return false;
        if (fields)
            it->second.put(id, std::make_shared<const Fields>(std::move(*fields)));
        else
            it->second.remove(id);
    }
    if (changes->failed())
        return false;
    m_lastChange = last;
    return true;
}

CollectionCache* DocumentFile::fresh(const QString& collection) {
    if (!m_db.isOpen())
        return nullptr;
    CollectionCache& cache = m_caches[collection];
    const qint64 dataVersion = m_db.dataVersion();
    if (dataVersion < 0)
        return nullptr;
    if (dataVersion == m_seenDataVersion && cache.isLoaded())
        return &cache;

    // One read transaction, so that the changes taken in and the documents loaded belong to one state.
    ServiceDatabase::Transaction transaction(m_db, false);
    if (!transaction.isActive())
        return nullptr;
    if (dataVersion != m_seenDataVersion) {
        if (!catchUp()) {
            failed();
            return nullptr;
        }
        m_seenDataVersion = dataVersion;
    }
    if (!cache.isLoaded() && !load(collection, cache))
        return nullptr;
    transaction.commit();
    return &cache;
}

std::optional<CloudError> DocumentFile::get(const QString& collection, const QString& id,
                                            DocumentSnapshot& result, bool cacheOnly) {
    const CollectionCache* cache = nullptr;
    if (cacheOnly) {
        auto it = m_caches.find(collection);
        if (it == m_caches.end() || !it->second.isLoaded())
            return CloudError::unavailable();
        cache = &it->second;
    } else {
        cache = fresh(collection);
        if (!cache)
            return m_db.failure();
    }
    const auto row = cache->findRow(id);
    result = DocumentSnapshot(collection, id, row ? cache->data(*row) : nullptr);
    return std::nullopt;
}

std::optional<CloudError> DocumentFile::query(const Query& query, std::vector<DocumentSnapshot>& results,
                                              bool cacheOnly) {
    results.clear();
    if (cacheOnly) {
        auto it = m_caches.find(query.collection());
        if (it == m_caches.end() || !it->second.isLoaded())
            return QueryEvaluator::validate(query);
        return QueryEvaluator::run(query, it->second, results);
    }
    const CollectionCache* cache = fresh(query.collection());
    if (!cache)
        return m_db.failure();
    return QueryEvaluator::run(query, *cache, results);
}

std::optional<qint64> DocumentFile::recordChange(const QString& collection, const QString& id) {
    auto insert = m_db.statement("INSERT INTO changes(collection, id) VALUES(?1, ?2)");
    auto prune = m_db.statement("DELETE FROM changes WHERE seq <= ?1");
    if (!insert || !prune || !insert->bind(1, collection).bind(2, id).run())
        return std::nullopt;
    auto last = m_db.statement("SELECT last_insert_rowid()");
    if (!last || !last->step())
        return std::nullopt;
    const qint64 seq = last->integer(0);
    if (!prune->bind(1, seq - kChangesKept).run())
        return std::nullopt;
    return seq;
}

std::optional<CloudError> DocumentFile::write(WriteKind kind, const QString& collection, const QString& id,
                                              Fields fields, const WriteCheck& check,
                                              const AfterWrite& after) {
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive())
        return m_db.failure();
    CollectionCache* cache = fresh(collection);
    if (!cache)
        return m_db.failure();
    std::optional<DocumentSnapshot> stored;
    if (const auto row = cache->findRow(id))
        stored = DocumentSnapshot(collection, id, cache->data(*row));

    if (kind == WriteKind::Add && stored)
        return CloudError(CloudError::Code::AlreadyExists, QStringLiteral("Document already exists: ") + id);
    if (kind == WriteKind::Update && !stored)
        return CloudError::notFound(QStringLiteral("No document to update: ") + collection +
                                    QLatin1Char('/') + id);
    if (check) {
        if (auto error = check(stored, fields))
            return error;
    }

    std::shared_ptr<const Fields> written;
    if (kind == WriteKind::Remove) {
        auto remove = m_db.statement("DELETE FROM documents WHERE collection = ?1 AND id = ?2");
        if (!remove || !remove->bind(1, collection).bind(2, id).run())
            return m_db.failure();
    } else {
        Fields merged = kind == WriteKind::Update ? stored->data() : Fields();
        for (auto& [name, value] : fields)
            merged[name] = std::move(value);
        resolveServerTimestamps(merged, Timestamp::now());
        const QByteArray body = ValueCodec::encode(merged);
        if (body.size() > m_maxDocumentBytes)
            return CloudError(CloudError::Code::InvalidArgument,
                              QStringLiteral("The document is larger than the maximum allowed size."));
        auto store =
            m_db.statement("INSERT OR REPLACE INTO documents(collection, id, body) VALUES(?1, ?2, ?3)");
        if (!store || !store->bind(1, collection).bind(2, id).bind(3, body).run())
            return m_db.failure();
        written = std::make_shared<const Fields>(std::move(merged));
    }
    const auto change = recordChange(collection, id);
    if (!change)
        return failed();
    if (after) {
        // The derived writes read the caches: they show this write from here on, and are read afresh when
        // it does not commit.
        if (written)
            cache->put(id, written);
        else
            cache->remove(id);
        if (auto error = after(stored, DocumentSnapshot(collection, id, written))) {
            failed();
            return error;
        }
    }
    if (!transaction.commit())
        return failed();
    // The write lock was held since the cache was brought up to date, so it misses only this change (and
    // the derived writes, which put themselves).
    if (written)
        cache->put(id, std::move(written));
    else
        cache->remove(id);
    m_lastChange = std::max(m_lastChange, *change);
    return std::nullopt;
}

std::optional<CloudError> DocumentFile::add(const QString& collection, const QString& id, Fields fields,
                                            const WriteCheck& check, const AfterWrite& after) {
    return write(WriteKind::Add, collection, id, std::move(fields), check, after);
}

std::optional<CloudError> DocumentFile::update(const QString& collection, const QString& id, Fields changes,
                                               const WriteCheck& check, const AfterWrite& after) {
    return write(WriteKind::Update, collection, id, std::move(changes), check, after);
}

std::optional<CloudError> DocumentFile::remove(const QString& collection, const QString& id,
                                               const WriteCheck& check, const AfterWrite& after) {
    return write(WriteKind::Remove, collection, id, {}, check, after);
}

std::optional<CloudError> DocumentFile::set(const QString& collection, const QString& id, Fields fields) {
    return set(collection, {{id, std::move(fields)}});
}

std::optional<CloudError> DocumentFile::set(const QString& collection,
                                            const std::vector<std::pair<QString, Fields>>& documents) {
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive())
        return m_db.failure();
    CollectionCache* cache = fresh(collection);
    if (!cache)
        return m_db.failure();
    const Timestamp now = Timestamp::now();
    std::vector<std::pair<QString, std::shared_ptr<const Fields>>> written;
    std::optional<qint64> change;
    for (const auto& [id, fields] : documents) {
        Fields resolved = fields;
        resolveServerTimestamps(resolved, now);
        auto store =
            m_db.statement("INSERT OR REPLACE INTO documents(collection, id, body) VALUES(?1, ?2, ?3)");
        if (!store || !store->bind(1, collection).bind(2, id).bind(3, ValueCodec::encode(resolved)).run())
            return m_db.failure();
        change = recordChange(collection, id);
        if (!change)
            return m_db.failure();
        written.emplace_back(id, std::make_shared<const Fields>(std::move(resolved)));
    }
    if (!transaction.commit())
        return failed();
    for (auto& [id, fields] : written)
        cache->put(id, std::move(fields));
    if (change)
        m_lastChange = *change;
    return std::nullopt;
}

} // namespace platform::cloud
