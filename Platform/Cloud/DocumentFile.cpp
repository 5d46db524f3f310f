/*
 * The document database over a ServiceDatabase: bodies are stored in documents encoded by
 * ValueCodec, each write appends a row to changes, and derived tables hold sortable keys
 * (document_ids for identifiers, document_keys for the fields the declared indexes name) that the
 * SQL from QuerySql reads. keysCurrent catches the keys up with the change log when another
 * program wrote without them, using keyed_through as the mark and the data version to skip the
 * check. A write runs in one write transaction (read the stored document, check, merge, encode,
 * store, derived writes, commit) and only then updates the in-memory CollectionCache in m_seen.
 * Any failure goes through failed(), which unloads the caches and forgets the keyed version.
 */
#include "Platform/Cloud/DocumentFile.h"

#include "Platform/Cloud/QueryEvaluator.h"
#include "Platform/Cloud/QueryKey.h"
#include "Platform/Cloud/QuerySql.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ValueCodec.h"
#include "Platform/Foundation/Log.h"

#include <QScopeGuard>

#include <set>
#include <variant>

namespace platform::cloud {

namespace {

// How many changed documents the log keeps for processes that have not looked for a while.
constexpr qint64 kChangesKept = 10000;

} // namespace

// keepDeclaredKeys runs only here, so undeclared keys are dropped when the instance is built; a
// failure is logged, not returned, and failed() has already reset the keyed version, so the next
// query or write runs keysCurrent again.
DocumentFile::DocumentFile(ServiceDatabase& db, int maxDocumentBytes, std::vector<QueryIndex> indexes)
    : m_db(db), m_maxDocumentBytes(maxDocumentBytes), m_indexes(std::move(indexes)) {
    // A file that has documents but no keys yet (an earlier version's), or keys for other fields than the
    // declared ones, is keyed as it opens.
    if (m_db.isOpen() && (!keysCurrent() || !keepDeclaredKeys()))
        platform::log(QStringLiteral("Cloud service: the documents' keys could not be made: ") +
                      failed().localizedDescription());
}

bool DocumentFile::isOpen() const {
    return m_db.isOpen();
}

bool DocumentFile::isEmpty() {
    auto any = m_db.statement("SELECT 1 FROM documents LIMIT 1");
    // True only when the statement prepared, found no row and did not fail; a statement that
    // cannot be prepared or a failed read counts as not empty.
    return any && !any->step() && !any->failed();
}

// Called on every failed step: unloading each cache makes cacheOnly reads answer unavailable or
// nothing until documents are read again, and -1 makes the next keysCurrent read the change log
// instead of trusting the data version.
CloudError DocumentFile::failed() {
    // What this instance remembers may no longer match the file, nor the keys be complete.
    for (auto& [name, cache] : m_seen)
        cache.unload();
    m_keyedDataVersion = -1;
    return m_db.failure();
}

// Replaces every ServerTimestamp placeholder, also inside nested maps, with one time, so all
// placeholders of a write get the same value; a map is copied because map() only gives read
// access. Values other than maps are not descended into.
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

bool DocumentFile::prepareTables() {
    // The flag keeps success for the instance's lifetime; IF NOT EXISTS makes the statements
    // harmless on a file another process already set up.
    if (m_tablesReady)
        return true;
    static const char* const kTables[] = {
        // Every document whose body reads, with its identifier's key, which breaks ties in every order.
        "CREATE TABLE IF NOT EXISTS document_ids(collection TEXT NOT NULL, id TEXT NOT NULL, key BLOB NOT "
        "NULL, "
        "PRIMARY KEY(collection, id)) WITHOUT ROWID",
        // One row per document and keyed field it has.
        "CREATE TABLE IF NOT EXISTS document_keys(collection TEXT NOT NULL, id TEXT NOT NULL, "
        "field TEXT NOT NULL, key BLOB NOT NULL, PRIMARY KEY(collection, id, field)) WITHOUT ROWID",
        "CREATE INDEX IF NOT EXISTS document_keys_by_value ON document_keys(collection, field, key)",
        "CREATE TABLE IF NOT EXISTS keyed_fields(collection TEXT NOT NULL, field TEXT NOT NULL, "
        "PRIMARY KEY(collection, field)) WITHOUT ROWID",
        // The last logged change whose document's keys are stored.
        "CREATE TABLE IF NOT EXISTS keyed_through(one INTEGER PRIMARY KEY CHECK(one = 1), "
        "seq INTEGER NOT NULL)",
    };
    // The first statement that fails stops the loop and leaves m_tablesReady false, so the next
    // call tries all of them again.
    for (const char* sql : kTables) {
        auto create = m_db.statement(sql);
        if (!create || !create->run())
            return false;
    }
    m_tablesReady = true;
    return true;
}

// False only on a database error; a missing row and a body that does not decode both leave fields
// empty and return true, so callers cannot tell them apart. m_decoded counts every decode attempt.
bool DocumentFile::read(const QString& collection, const QString& id, std::optional<Fields>& fields) {
    fields.reset();
    auto body = m_db.statement("SELECT body FROM documents WHERE collection = ?1 AND id = ?2");
    if (!body)
        return false;
    body->bind(1, collection).bind(2, id);
    if (body->step()) {
        ++m_decoded;
        // A body that does not decode counts as no document, as it always has.
        fields = ValueCodec::decode(body->blob(0));
    }
    return !body->failed();
}

// Rewrites one document's keys from scratch: both deletes always run, and null fields (a removal)
// stop there. Only fields listed in keyed_fields for the collection get a document_keys row, and a
// document lacking a keyed field gets no row for it.
bool DocumentFile::storeKeys(const QString& collection, const QString& id, const Fields* fields) {
    auto dropKeys = m_db.statement("DELETE FROM document_keys WHERE collection = ?1 AND id = ?2");
    auto dropID = m_db.statement("DELETE FROM document_ids WHERE collection = ?1 AND id = ?2");
    if (!dropKeys || !dropKeys->bind(1, collection).bind(2, id).run() || !dropID ||
        !dropID->bind(1, collection).bind(2, id).run())
        return false;
    if (!fields)
        return true;
    auto storeID = m_db.statement("INSERT INTO document_ids(collection, id, key) VALUES(?1, ?2, ?3)");
    if (!storeID || !storeID->bind(1, collection).bind(2, id).bind(3, QueryKey::of(Value(id))).run())
        return false;
    QStringList keyed;
    {
        auto names = m_db.statement("SELECT field FROM keyed_fields WHERE collection = ?1");
        if (!names)
            return false;
        names->bind(1, collection);
        while (names->step())
            keyed << names->text(0);
        if (names->failed())
            return false;
    }
    for (const QString& field : keyed) {
        const auto value = fields->find(field);
        if (value == fields->end())
            continue;
        auto store =
            m_db.statement("INSERT INTO document_keys(collection, id, field, key) VALUES(?1, ?2, ?3, ?4)");
        if (!store ||
            !store->bind(1, collection).bind(2, id).bind(3, field).bind(4, QueryKey::of(value->second)).run())
            return false;
    }
    return true;
}

// Drops every key and rebuilds them from all stored bodies; an undecodable body gets none, as
// read() treats it as absent. Only keysCurrent calls it, inside its write transaction, so a
// rebuild that fails part way is never committed.
bool DocumentFile::rekeyAll() {
    auto dropIDs = m_db.statement("DELETE FROM document_ids");
    auto dropKeys = m_db.statement("DELETE FROM document_keys");
    if (!dropIDs || !dropIDs->run() || !dropKeys || !dropKeys->run())
        return false;
    auto rows = m_db.statement("SELECT collection, id, body FROM documents");
    if (!rows)
        return false;
    while (rows->step()) {
        ++m_decoded;
        const auto fields = ValueCodec::decode(rows->blob(2));
        if (fields && !storeKeys(rows->text(0), rows->text(1), &*fields))
            return false;
    }
    return !rows->failed();
}

bool DocumentFile::keysCurrent() {
    if (!prepareTables())
        return false;
    // Negative means the version could not be read; a version equal to the one of the last
    // successful check means nothing was written since, so the log is not read.
    const qint64 version = m_db.dataVersion();
    if (version < 0)
        return false;
    if (version == m_keyedDataVersion)
        return true;
    // One row: the mark (null when never written) and the span of seq values still logged; an
    // empty log gives 0 for both.
    const char* const kState = "SELECT (SELECT seq FROM keyed_through), MIN(seq), MAX(seq) FROM changes";
    struct State {
        std::optional<qint64> through;
        qint64 first = 0, last = 0;
    };
    auto readState = [&](State& state) {
        auto row = m_db.statement(kState);
        if (!row || !row->step())
            return false;
        state.through = row->isNull(0) ? std::nullopt : std::optional(row->integer(0));
        state.first = row->isNull(1) ? 0 : row->integer(1);
        state.last = row->isNull(2) ? 0 : row->integer(2);
        return true;
    };
    State state;
    if (!readState(state))
        return false;
    // The keys already cover the newest logged change. Example: through 120 and last 120 returns
    // true without taking a transaction.
    if (state.through && *state.through >= state.last) {
        m_keyedDataVersion = version;
        return true;
    }

    // Another program wrote without keys (or the file never had any): key what it changed.
    ServiceDatabase::Transaction transaction(m_db, true);
    // The state is read again under the write lock, because another process may have written or
    // keyed between the first read and taking it.
    if (!transaction.isActive() || !readState(state))
        return false;
    // A full rebuild when no mark exists, or when pruning removed changes just past the mark so
    // the log cannot name them all. Example: through 100 with the oldest kept seq 105 loses 101 to
    // 104 and rekeys everything; with the oldest at 90 only the documents of changes above 100 are
    // rekeyed.
    if (!state.through || state.first > *state.through + 1) {
        if (!rekeyAll())
            return false;
    } else if (state.last > *state.through) {
        std::vector<std::pair<QString, QString>> changed;
        {
            auto rows = m_db.statement("SELECT DISTINCT collection, id FROM changes WHERE seq > ?1");
            if (!rows)
                return false;
            rows->bind(1, *state.through);
            while (rows->step())
                changed.emplace_back(rows->text(0), rows->text(1));
            if (rows->failed())
                return false;
        }
        // Each changed document is read again: an absent or undecodable one only has its keys
        // deleted and a present one has them rebuilt, so removals are covered too.
        for (const auto& [collection, id] : changed) {
            std::optional<Fields> fields;
            if (!read(collection, id, fields) || !storeKeys(collection, id, fields ? &*fields : nullptr))
                return false;
        }
    }
    // The mark moves to the newest seq even after a full rebuild, so the next check takes the fast
    // path.
    auto mark = m_db.statement("INSERT OR REPLACE INTO keyed_through(one, seq) VALUES(1, ?1)");
    if (!mark || !mark->bind(1, state.last).run() || !transaction.commit())
        return false;
    m_keyedDataVersion = version;
    return true;
}

// Makes every named field keyed for the collection: a first pass without a transaction finds the
// missing ones, then each is checked again under the write lock, added to keyed_fields and filled
// from every stored body of the collection.
bool DocumentFile::keyFields(const QString& collection, const QStringList& fields) {
    auto isKeyed = [&](const QString& field, bool& keyed) {
        auto row = m_db.statement("SELECT 1 FROM keyed_fields WHERE collection = ?1 AND field = ?2");
        if (!row)
            return false;
        keyed = row->bind(1, collection).bind(2, field).step();
        return !row->failed();
    };
    QStringList missing;
    for (const QString& field : fields) {
        bool keyed = false;
        if (!isKeyed(field, keyed))
            return false;
        if (!keyed)
            missing << field;
    }
    if (missing.isEmpty())
        return true;

    // Keying a field reads its collection once: at open, or when another program dropped its keys.
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive())
        return false;
    QStringList added;
    for (const QString& field : missing) {
        bool keyed = false;
        if (!isKeyed(field, keyed))
            return false;
        if (keyed)
            continue; // another process keyed it meanwhile
        auto add = m_db.statement("INSERT INTO keyed_fields(collection, field) VALUES(?1, ?2)");
        if (!add || !add->bind(1, collection).bind(2, field).run())
            return false;
        added << field;
    }
    auto rows = m_db.statement("SELECT id, body FROM documents WHERE collection = ?1");
    if (!rows)
        return false;
    rows->bind(1, collection);
    // When another process keyed every missing field meanwhile, added is empty and the collection
    // is not read at all.
    while (!added.isEmpty() && rows->step()) {
        ++m_decoded;
        const auto document = ValueCodec::decode(rows->blob(1));
        // An undecodable body gets no keys, as in rekeyAll.
        if (!document)
            continue;
        for (const QString& field : added) {
            const auto value = document->find(field);
            if (value == document->end())
                continue;
            auto store = m_db.statement(
                "INSERT INTO document_keys(collection, id, field, key) VALUES(?1, ?2, ?3, ?4)");
            if (!store || !store->bind(1, collection)
                               .bind(2, rows->text(0))
                               .bind(3, field)
                               .bind(4, QueryKey::of(value->second))
                               .run())
                return false;
        }
    }
    return !rows->failed() && transaction.commit();
}

// Makes keyed_fields equal to the (collection, field) pairs the declared indexes name: an
// undeclared pair loses its keys and its row, and declared pairs that are missing are filled
// through keyFields, called while this transaction is active.
bool DocumentFile::keepDeclaredKeys() {
    using Field = std::pair<QString, QString>; // collection, field
    std::set<Field> declared;
    for (const QueryIndex& index : m_indexes) {
        for (const Query::Ordering& field : index.fields)
            declared.emplace(index.collection, field.field);
    }
    auto readKeyed = [&](std::set<Field>& keyed) {
        keyed.clear();
        auto rows = m_db.statement("SELECT collection, field FROM keyed_fields");
        if (!rows)
            return false;
        while (rows->step())
            keyed.emplace(rows->text(0), rows->text(1));
        return !rows->failed();
    };
    std::set<Field> keyed;
    if (!prepareTables() || !readKeyed(keyed))
        return false;
    // Equal sets need no write transaction.
    if (keyed == declared)
        return true;

    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive() || !readKeyed(keyed))
        return false;
    for (const auto& [collection, field] : keyed) {
        if (declared.count({collection, field}))
            continue;
        // Every write pays for each keyed field: what no index declares is not kept.
        auto dropKeys = m_db.statement("DELETE FROM document_keys WHERE collection = ?1 AND field = ?2");
        auto dropField = m_db.statement("DELETE FROM keyed_fields WHERE collection = ?1 AND field = ?2");
        if (!dropKeys || !dropKeys->bind(1, collection).bind(2, field).run() || !dropField ||
            !dropField->bind(1, collection).bind(2, field).run())
            return false;
    }
    std::map<QString, QStringList> missing;
    for (const auto& [collection, field] : declared) {
        if (!keyed.count({collection, field}))
            missing[collection] << field;
    }
    for (const auto& [collection, fields] : missing) {
        if (!keyFields(collection, fields))
            return false;
    }
    return transaction.commit();
}

// An unloaded cache is reset to empty and marked loaded before the put, so after a single get the
// collection counts as loaded while holding only what was read since, and a cacheOnly query
// answers from that part.
void DocumentFile::remember(const QString& collection, const QString& id,
                            std::shared_ptr<const Fields> fields) {
    CollectionCache& cache = m_seen[collection];
    if (!cache.isLoaded())
        cache.reset();
    if (fields)
        cache.put(id, std::move(fields));
    else
        cache.remove(id);
}

std::optional<CloudError> DocumentFile::get(const QString& collection, const QString& id,
                                            DocumentSnapshot& result, bool cacheOnly) {
    // cacheOnly answers only from m_seen: a document never read, one known to be absent (remember
    // removed it), or a collection unloaded by failed() gives unavailable without reading the
    // file.
    if (cacheOnly) {
        auto it = m_seen.find(collection);
        const auto row = it == m_seen.end() ? std::nullopt : it->second.findRow(id);
        if (!row)
            return CloudError::unavailable();
        result = DocumentSnapshot(collection, id, it->second.data(*row));
        return std::nullopt;
    }
    std::optional<Fields> fields;
    // A closed database or a failed read reports the database's failure; a missing document is
    // dropped from the cache and returned as a snapshot with no data.
    if (!m_db.isOpen() || !read(collection, id, fields))
        return m_db.failure();
    auto data = fields ? std::make_shared<const Fields>(std::move(*fields)) : nullptr;
    remember(collection, id, data);
    result = DocumentSnapshot(collection, id, std::move(data));
    return std::nullopt;
}

// Binds the parameters in order as ?1, ?2 and so on, each by its variant's type, then the row
// limit at the position QuerySql reserved when it reserved one; the first column of each row is
// the identifier.
bool DocumentFile::queryIDs(const QuerySql& sql, qint64 rowLimit, QStringList& ids) {
    ids.clear();
    auto rows = m_db.statement(sql.text.constData());
    if (!rows)
        return false;
    for (size_t i = 0; i < sql.parameters.size(); ++i)
        std::visit([&](const auto& value) { rows->bind(int(i) + 1, value); }, sql.parameters[i]);
    if (sql.limitParameter)
        rows->bind(sql.limitParameter, rowLimit);
    while (rows->step())
        ids << rows->text(0);
    return !rows->failed();
}

std::optional<CloudError> DocumentFile::query(const Query& query, std::vector<DocumentSnapshot>& results,
                                              bool cacheOnly) {
    results.clear();
    if (auto error = QueryEvaluator::validate(query))
        return error;
    // Before anything reads or writes the file: only what the declared indexes serve is answered.
    if (auto error = QueryIndex::check(m_indexes, query))
        return error;
    if (auto error = QueryEvaluator::checkClauses(query))
        return error;
    // cacheOnly never touches the file: a collection that is not loaded gives no results and no
    // error.
    if (cacheOnly) {
        auto it = m_seen.find(query.collection());
        if (it == m_seen.end() || !it->second.isLoaded())
            return std::nullopt;
        return QueryEvaluator::run(query, it->second, results);
    }
    if (!m_db.isOpen())
        return m_db.failure();
    const QuerySql sql = QuerySql::of(query);
    // The keys must be current and every field in sql.fields keyed before the SQL runs, since it
    // reads document_keys.
    if (!keysCurrent() || !keyFields(query.collection(), sql.fields))
        return failed();

    // The identifiers and the bodies from one state of the file.
    ServiceDatabase::Transaction transaction(m_db, false);
    if (!transaction.isActive())
        return m_db.failure();
    // A stored body that no longer decodes is left out and logged, and the page reads on past it: a page
    // comes back short only at the end of the order, which is how the reader knows it is the last.
    std::vector<std::pair<QString, std::shared_ptr<const Fields>>> found;
    const qint64 limit = query.limitCount().value_or(0);
    qint64 undecodable = 0;
    qsizetype looked = 0; // rows of the order already read
    // Each pass runs the SQL again from the start with the limit raised by the undecodable bodies
    // seen so far, and reads only rows past looked. Example: limit 10 with 2 undecodable among the
    // first 10 finds 8; the next pass asks for 12 rows and reads rows 10 and 11.
    for (;;) {
        const qint64 rowLimit = limit + undecodable;
        QStringList ids;
        if (!queryIDs(sql, rowLimit, ids))
            return m_db.failure();
        for (; looked < ids.size(); ++looked) {
            const QString& id = ids[looked];
            std::optional<Fields> fields;
            if (!read(query.collection(), id, fields))
                return m_db.failure();
            if (fields) {
                found.emplace_back(id, std::make_shared<const Fields>(std::move(*fields)));
            } else {
                ++undecodable;
                platform::log(QStringLiteral("Cloud service: the stored document %1/%2 does not decode; "
                                             "queries leave it out")
                                  .arg(query.collection(), id));
            }
        }
        // More rows can exist only when a limit was bound and the page came back full; with limit
        // 0 the found count always reaches it, so the first pass ends the loop.
        const bool more = sql.limitParameter && ids.size() == rowLimit;
        if (!more || qint64(found.size()) >= limit)
            break;
    }
    transaction.commit();
    results.reserve(found.size());
    for (auto& [id, fields] : found) {
        // Every returned document is remembered, so later cacheOnly reads see it.
        remember(query.collection(), id, fields);
        results.emplace_back(query.collection(), id, std::move(fields));
    }
    return std::nullopt;
}

// Writes or deletes the body, rewrites its keys, appends to the change log and prunes entries more
// than kChangesKept behind the new one, then moves keyed_through to the new seq and passes it to
// the stored hook. Example: seq 25000 prunes every change up to 15000.
bool DocumentFile::storeDocument(const QString& collection, const QString& id, const Fields* fields,
                                 const QByteArray& body) {
    auto store = fields ? m_db.statement("INSERT OR REPLACE INTO documents(collection, id, body) "
                                         "VALUES(?1, ?2, ?3)")
                        : m_db.statement("DELETE FROM documents WHERE collection = ?1 AND id = ?2");
    if (!store)
        return false;
    store->bind(1, collection).bind(2, id);
    if (fields)
        store->bind(3, body);
    if (!store->run() || !storeKeys(collection, id, fields))
        return false;
    auto insert = m_db.statement("INSERT INTO changes(collection, id) VALUES(?1, ?2)");
    auto prune = m_db.statement("DELETE FROM changes WHERE seq <= ?1");
    if (!insert || !prune || !insert->bind(1, collection).bind(2, id).run())
        return false;
    auto last = m_db.statement("SELECT last_insert_rowid()");
    if (!last || !last->step())
        return false;
    const qint64 seq = last->integer(0);
    if (!prune->bind(1, seq - kChangesKept).run())
        return false;
    // The keys were complete before this write (keysCurrent) and hold it now.
    auto mark = m_db.statement("INSERT OR REPLACE INTO keyed_through(one, seq) VALUES(1, ?1)");
    if (!mark || !mark->bind(1, seq).run())
        return false;
    // A false answer from the hook fails the write like a database error, so the caller's
    // transaction is not committed.
    return !m_stored || m_stored(collection, id, fields, seq);
}

// One write transaction covers reading the stored document, the kind checks, the caller's check,
// the merge and the derived writes, so what is checked is what is overwritten. Add on a present
// document fails with AlreadyExists, Update on an absent one with NotFound.
std::optional<CloudError> DocumentFile::write(WriteKind kind, const QString& collection, const QString& id,
                                              Fields fields, const WriteCheck& check,
                                              const AfterWrite& after) {
    // A transaction that does not commit may have undone keys this instance took as complete.
    bool committed = false;
    // keysCurrent sets m_keyedDataVersion inside the transaction; when it does not commit the keys
    // it stored may be undone, so any uncommitted exit makes the next call check again.
    const auto recheck = qScopeGuard([&] {
        if (!committed)
            m_keyedDataVersion = -1;
    });
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive() || !keysCurrent())
        return failed();
    std::optional<DocumentSnapshot> stored;
    {
        std::optional<Fields> storedFields;
        if (!read(collection, id, storedFields))
            return failed();
        if (storedFields)
            stored =
                DocumentSnapshot(collection, id, std::make_shared<const Fields>(std::move(*storedFields)));
    }

    // This refusal and the check's return without failed(), since nothing has been written; the
    // scope guard still resets the keyed version.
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
    QByteArray body;
    if (kind != WriteKind::Remove) {
        // Update starts from the stored fields and overwrites top-level names, so a nested map in
        // the changes replaces the stored map whole; the other kinds start empty.
        Fields merged = kind == WriteKind::Update ? stored->data() : Fields();
        for (auto& [name, value] : fields)
            merged[name] = std::move(value);
        resolveServerTimestamps(merged, Timestamp::now());
        body = ValueCodec::encode(merged);
        // The limit applies to the encoded body after timestamps are resolved, and is checked
        // before anything is stored.
        if (body.size() > m_maxDocumentBytes)
            return CloudError(CloudError::Code::InvalidArgument,
                              QStringLiteral("The document is larger than the maximum allowed size."));
        written = std::make_shared<const Fields>(std::move(merged));
    }
    if (!storeDocument(collection, id, written.get(), body))
        return failed();
    // The derived writes read the file inside this transaction, so they see this write.
    if (after) {
        // A derived write's error also goes through failed(), since the document write already
        // reached the file inside a transaction that will not commit.
        if (auto error = after(stored, DocumentSnapshot(collection, id, written))) {
            failed();
            return error;
        }
    }
    if (!transaction.commit())
        return failed();
    committed = true;
    // The cache changes only after the commit; for a removal written is null, so the document
    // leaves the cache.
    remember(collection, id, std::move(written));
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

// The console's bulk write: no checks, no derived writes and no size limit, every document in one
// transaction with one resolved time, so an error on any of them leaves none committed.
std::optional<CloudError> DocumentFile::set(const QString& collection,
                                            const std::vector<std::pair<QString, Fields>>& documents) {
    bool committed = false;
    const auto recheck = qScopeGuard([&] {
        if (!committed)
            m_keyedDataVersion = -1;
    });
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive() || !keysCurrent())
        return failed();
    const Timestamp now = Timestamp::now();
    for (const auto& [id, fields] : documents) {
        // Copied because documents is const and the placeholders are resolved in place.
        Fields resolved = fields;
        resolveServerTimestamps(resolved, now);
        if (!storeDocument(collection, id, &resolved, ValueCodec::encode(resolved)))
            return failed();
    }
    if (!transaction.commit())
        return failed();
    committed = true;
    // The maker's writes are no client's reads: a copy this instance kept of one is dropped, not replaced.
    if (auto seen = m_seen.find(collection); seen != m_seen.end()) {
        for (const auto& [id, fields] : documents)
            seen->second.remove(id);
    }
    return std::nullopt;
}

} // namespace platform::cloud
