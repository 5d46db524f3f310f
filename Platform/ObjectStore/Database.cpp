// The core of the object store: SQLite's results as the store's errors, values to and from columns, the count of
// commits, and writes (Database::write, WriteTransaction). Its other subjects have files of their own beside
// it: opening a file and its keys (OpeningAndKeys.cpp), the judgement of a log left beside a file
// (LeftoverLog.cpp), queries (Queries.cpp), the salvage of what still reads of a damaged file (Salvage.cpp) and
// the repair that puts it in the file's place (Repair.cpp); DatabaseInternal.h holds what they share.
#include "Platform/ObjectStore/Database.h"

#include "Platform/Foundation/Log.h"
#include "Platform/ObjectStore/DatabaseInternal.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cerrno>

namespace platform::store {

namespace internal {

namespace {

QByteArray intListJson(const IntList& list) {
    QByteArray json = "[";
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i > 0)
            json += ',';
        json += QByteArray::number(list[i]);
    }
    json += ']';
    return json;
}

// Anything but an array of whole numbers reads as an empty list.
IntList parseIntList(const QByteArray& json) {
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    if (!doc.isArray())
        return {};
    IntList list;
    for (const QJsonValue& v : doc.array()) {
        // toInteger answers its fallback for anything that is not a whole number.
        const qint64 n = v.toInteger(0);
        if (n != v.toInteger(1))
            return {};
        list.append(n);
    }
    return list;
}

} // namespace

// Parameters are numbered from 1.
bool bindValue(SqliteStatement& st, int index, const Value& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                st.bindNull(index);
            else if constexpr (std::is_same_v<T, qint64> || std::is_same_v<T, double> ||
                               std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>)
                st.bind(index, v);
            else if constexpr (std::is_same_v<T, bool>)
                st.bind(index, qint64(v ? 1 : 0));
            else
                st.bindText(index, intListJson(v));
        },
        value);
    return st.isValid() && !st.failed();
}

bool bindAll(SqliteStatement& st, const std::vector<const Value*>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (!bindValue(st, int(i) + 1, *values[i]))
            return false;
    }
    return true;
}

// SQLite's result code of a failure, with the system's own cause where SQLite reports less: a write the disk
// refused for want of room can come back as failed input or output (growing the log's shared-memory index, of
// 32 KB, on a disk with less than that free), and is a full disk.
int withSystemCause(sqlite3* db, int resultCode) {
    if ((resultCode & 0xff) != SQLITE_IOERR || !db)
        return resultCode;
    const int system = sqlite3_system_errno(db);
    return system == ENOSPC || system == EDQUOT ? SQLITE_FULL : resultCode;
}

// `code` (optional) receives SQLite's result code.
bool exec(sqlite3* db, const QByteArray& sql, int* code) {
    const int rc = withSystemCause(db, platform::sql::execute(db, sql.constData()));
    if (code)
        *code = rc;
    return rc == SQLITE_OK;
}

std::optional<qint64> queryInt(sqlite3* db, const QByteArray& sql, int* code) {
    SqliteStatement st(db, sql);
    const bool found = st.step();
    if (code)
        *code = found ? SQLITE_OK : st.failed() ? withSystemCause(db, st.errorCode()) : SQLITE_NOTFOUND;
    if (!found)
        return std::nullopt;
    return st.integer(0);
}

namespace {

Cause causeOf(int resultCode) {
    switch (resultCode & 0xff) { // the primary code of an extended one
    case SQLITE_FULL:
        return Cause::DiskFull;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_CANTOPEN:
    case SQLITE_AUTH:
        return Cause::NotWritable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Cause::Busy;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Cause::Unreadable;
    case SQLITE_IOERR:
    case SQLITE_NOMEM:
    case SQLITE_PROTOCOL:
        return Cause::InputOutput;
    default:
        return Cause::InvalidRequest;
    }
}
} // namespace

QString causeText(Cause cause) {
    switch (cause) {
    case Cause::None:
        break;
    case Cause::InvalidRequest:
        return QStringLiteral("the request does not fit the file");
    case Cause::MissingFile:
        return QStringLiteral("the file or its folder is missing");
    case Cause::NotWritable:
        return QStringLiteral("the file or its folder cannot be written");
    case Cause::DiskFull:
        return QStringLiteral("the disk is full");
    case Cause::Busy:
        return QStringLiteral("another connection keeps the file locked");
    case Cause::Unreadable:
        return QStringLiteral("wrong key or damaged file");
    case Cause::OtherSchema:
        return QStringLiteral("the file has another schema version");
    case Cause::InputOutput:
        return QStringLiteral("the system failed to read or write the file");
    }
    return {};
}

// What was being done, the cause in words and SQLite's own words for the result code.
StoreError sqliteError(const QString& doing, int resultCode) {
    const Cause cause = causeOf(resultCode);
    return {cause, QStringLiteral("%1: %2 (SQLite: %3)")
                       .arg(doing, causeText(cause), QString::fromUtf8(sqlite3_errstr(resultCode)))};
}

// Failures that say something about the file rather than about the query (a class the file lacks is a query
// that answers nothing, as before the class was stored).
bool isFileFailure(int resultCode) {
    return causeOf(resultCode) != Cause::InvalidRequest;
}
QByteArray quoted(const QString& identifier) {
    return '"' + identifier.toLatin1() + '"';
}

namespace {

Value defaultValue(FieldType type) {
    switch (type) {
    case FieldType::Int:
    case FieldType::Date:
        return qint64(0);
    case FieldType::Double:
        return 0.0;
    case FieldType::Bool:
        return false;
    case FieldType::Text:
        return QString();
    case FieldType::Bytes:
        return QByteArray();
    case FieldType::IntList:
        return IntList();
    }
    return {};
}

// The value to store in a field, or none when the value's type does not fit the field.
std::optional<Value> storedValue(const Field& field, const Value& value) {
    if (isAbsent(value))
        return field.optional ? Value() : defaultValue(field.type);
    bool fits = false;
    switch (field.type) {
    case FieldType::Int:
    case FieldType::Date:
        fits = std::holds_alternative<qint64>(value);
        break;
    case FieldType::Double:
        fits = std::holds_alternative<double>(value);
        break;
    case FieldType::Bool:
        fits = std::holds_alternative<bool>(value);
        break;
    case FieldType::Text:
        fits = std::holds_alternative<QString>(value);
        break;
    case FieldType::Bytes:
        fits = std::holds_alternative<QByteArray>(value);
        break;
    case FieldType::IntList:
        fits = std::holds_alternative<IntList>(value);
        break;
    }
    return fits ? std::optional<Value>(value) : std::nullopt;
}
} // namespace

Value readValue(const SqliteStatement& st, int column, const Field& field) {
    if (st.isNull(column))
        return field.optional ? Value() : defaultValue(field.type);
    switch (field.type) {
    case FieldType::Int:
    case FieldType::Date:
        return st.integer(column);
    case FieldType::Double:
        return st.real(column);
    case FieldType::Bool:
        return st.integer(column) != 0;
    case FieldType::Text:
        return st.text(column);
    case FieldType::Bytes:
        return st.blob(column);
    case FieldType::IntList:
        // The stored text's bytes as they are: the list is JSON, parsed without a detour through QString.
        return parseIntList(st.blob(column));
    }
    return {};
}

bool hasPrimaryKey(const Schema& schema) {
    return schema.indexOf(schema.primaryKey) >= 0;
}
bool countsCommits(const OpenOptions& options) {
    return options.writeAheadLog && !options.readOnly;
}

// The row of a file; a count of 0 and no identity for a file that has not counted its commits. Absent when
// the row cannot be read.
std::optional<CommitTie> commitTie(sqlite3* db) {
    {
        SqliteStatement st(db, QByteArray("SELECT n, file, state, previous FROM ") + kCommitsTable);
        if (st.step()) {
            const auto optionalInteger = [&st](int column) {
                return st.isNull(column) ? std::nullopt : std::optional<qint64>(st.integer(column));
            };
            return CommitTie{st.integer(0), optionalInteger(1), optionalInteger(2), optionalInteger(3)};
        }
        if (st.failed() && st.errorCode() != SQLITE_ERROR) // SQLITE_ERROR: no such table or column
            return std::nullopt;
    }
    int code = SQLITE_OK;
    const std::optional<qint64> count = queryInt(db, QByteArray("SELECT n FROM ") + kCommitsTable, &code);
    if (count)
        return CommitTie{*count, {}, {}, {}};
    return code == SQLITE_NOTFOUND || code == SQLITE_ERROR ? std::optional<CommitTie>(CommitTie{})
                                                           : std::nullopt;
}

bool countCommit(sqlite3* db, int* code) {
    // OR FAIL: no statement journal (see WriteTransaction::update). The new state is SQLite's random(),
    // seeded from the system's randomness; the right-hand sides read the row as it was.
    return exec(db,
                QByteArray("UPDATE OR FAIL ") + kCommitsTable +
                    " SET n = n + 1, previous = state, state = random()",
                code);
}

} // namespace internal

using namespace internal;

Database::~Database() {
    // The last connection writes its log into the file as it closes: not while an opener judges that log.
    std::unique_lock<std::mutex> turn;
    if (m_turn)
        turn = std::unique_lock<std::mutex>(m_turn->mutex);
    sqlite3_close_v2(connection(m_db));
}

const Schema* Database::schema(const QString& className) const {
    for (const Schema& s : m_schemas) {
        if (s.className == className)
            return &s;
    }
    return nullptr;
}

void Database::readFailed(int resultCode) const {
    if (!isFileFailure(resultCode))
        return;
    // The work of a write decides on what it reads: a read that failed must not let the write commit.
    if (m_writing)
        m_readFailedInWrite = true;
    failed(sqliteError(QStringLiteral("cannot read %1").arg(m_path),
                       withSystemCause(connection(m_db), resultCode)));
}

void Database::failed(const StoreError& error) const {
    // One line per new failure, not one per query: a damaged file fails every read the same way.
    if (error.message != m_lastError.message)
        platform::log(QStringLiteral("Object store: ") + error.message);
    // A file found damaged (or under another key) stays so: its error is kept, and nothing more is written.
    if (m_lastError.cause != Cause::Unreadable)
        m_lastError = error;
    if (m_errorHandler)
        m_errorHandler(m_lastError);
}

bool Database::write(const std::function<bool(WriteTransaction&)>& work) {
    sqlite3* db = connection(m_db);
    if (!db || m_readOnly || !work)
        return false;
    // What is written into a damaged file may be lost with it, or spread the damage: it is left as it is.
    if (m_lastError.cause == Cause::Unreadable) {
        failed(m_lastError);
        return false;
    }
    int code = SQLITE_OK;
    // Fails inside another write's work, so a nested write is refused.
    if (!exec(db, "BEGIN IMMEDIATE", &code)) {
        failed(sqliteError(QStringLiteral("cannot begin a write to %1").arg(m_path), code));
        return false;
    }
    WriteTransaction transaction(*this);
    m_writing = true;
    m_readFailedInWrite = false;
    bool wanted = work(transaction) && !transaction.m_failed && !m_readFailedInWrite;
    m_writing = false;
    if (wanted && m_countsCommits && !countCommit(db, &code))
        transaction.fail(code);
    wanted = wanted && !transaction.m_failed;
    if (wanted && exec(db, "COMMIT", &code))
        return true;
    if (wanted)
        failed(sqliteError(QStringLiteral("cannot commit a write to %1").arg(m_path), code));
    else if (transaction.m_failed && transaction.m_resultCode != SQLITE_OK)
        failed(sqliteError(QStringLiteral("cannot write %1").arg(m_path), transaction.m_resultCode));
    else if (transaction.m_failed)
        failed({Cause::InvalidRequest,
                QStringLiteral("cannot write %1: an unknown class or field, or a value of the wrong type")
                    .arg(m_path)});
    exec(db, "ROLLBACK");
    return false;
}

namespace {

// Ends a reused statement's run and clears its values once the write is done with it.
class ResetAfterUse {
public:
    explicit ResetAfterUse(SqliteStatement& statement) : m_statement(statement) {}
    ~ResetAfterUse() { m_statement.reset(); }
    ResetAfterUse(const ResetAfterUse&) = delete;
    ResetAfterUse& operator=(const ResetAfterUse&) = delete;

private:
    SqliteStatement& m_statement;
};

} // namespace

WriteTransaction::WriteTransaction(Database& db) : m_db(db) {}

WriteTransaction::~WriteTransaction() = default;

SqliteStatement* WriteTransaction::prepared(Verb verb, const QString& className,
                                            const std::vector<std::pair<QString, Value>>& changes) {
    for (const Prepared& p : m_prepared) {
        if (p.verb != verb || p.className != className || p.fields.size() != changes.size())
            continue;
        bool same = true;
        for (size_t i = 0; same && i < changes.size(); ++i)
            same = p.fields[i] == changes[i].first;
        if (same)
            return p.statement.get();
    }
    return nullptr;
}

SqliteStatement& WriteTransaction::prepare(Verb verb, const QString& className, const QByteArray& sql,
                                           const std::vector<std::pair<QString, Value>>& changes) {
    Prepared p{verb, className, {}, std::make_unique<SqliteStatement>(connection(m_db.m_db), sql)};
    for (const auto& change : changes)
        p.fields.push_back(change.first);
    m_prepared.push_back(std::move(p));
    return *m_prepared.back().statement;
}

void WriteTransaction::fail(int resultCode) {
    if (!m_failed)
        m_resultCode = withSystemCause(connection(m_db.m_db), resultCode);
    m_failed = true;
}

bool WriteTransaction::add(const QString& className, const std::vector<Value>& values) {
    if (m_failed)
        return false;
    const Schema* s = m_db.schema(className);
    bool ok = s && !s->fields.empty() && values.size() <= s->fields.size();
    if (ok) {
        SqliteStatement* insert = prepared(Verb::Insert, s->className);
        if (!insert) {
            QByteArray columns;
            QByteArray placeholders;
            for (size_t i = 0; i < s->fields.size(); ++i) {
                columns += (i > 0 ? ", " : "") + quoted(s->fields[i].name);
                placeholders += i > 0 ? ", ?" : "?";
            }
            insert = &prepare(Verb::Insert, s->className,
                              "INSERT INTO " + quoted(s->className) + " (" + columns + ") VALUES (" +
                                  placeholders + ')');
        }
        SqliteStatement& st = *insert;
        const ResetAfterUse done(st);
        for (size_t i = 0; ok && i < s->fields.size(); ++i) {
            const std::optional<Value> v = storedValue(s->fields[i], i < values.size() ? values[i] : Value());
            ok = v && bindValue(st, int(i) + 1, *v);
        }
        ok = ok && st.run();
        if (!ok)
            fail(st.errorCode());
    }
    if (!ok)
        fail(SQLITE_OK);
    return ok;
}

bool WriteTransaction::update(const QString& className, const QString& primaryKey,
                              const std::vector<std::pair<QString, Value>>& changes) {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    const Schema* s = m_db.schema(className);
    bool ok = s && hasPrimaryKey(*s);
    bool found = false;
    if (ok && changes.empty()) {
        SqliteStatement* exists = prepared(Verb::Exists, s->className);
        if (!exists)
            exists = &prepare(Verb::Exists, s->className,
                              "SELECT 1 FROM " + quoted(s->className) + " WHERE " + quoted(s->primaryKey) +
                                  " = ?");
        SqliteStatement& st = *exists;
        const ResetAfterUse done(st);
        found = st.bind(1, primaryKey).step();
        ok = !st.failed();
        if (!ok)
            fail(st.errorCode());
    } else if (ok) {
        // Any failure rolls the whole transaction back, so no statement needs to be undone on its own: OR
        // FAIL spares SQLite the statement journal that NOT NULL columns would call for, a copy of every page
        // the statement changes, each encrypted once more.
        SqliteStatement* change = prepared(Verb::Update, s->className, changes);
        if (!change) {
            QByteArray sql = "UPDATE OR FAIL " + quoted(s->className) + " SET ";
            for (size_t i = 0; ok && i < changes.size(); ++i) {
                ok = s->indexOf(changes[i].first) >= 0;
                if (ok)
                    sql += (i > 0 ? ", " : "") + quoted(changes[i].first) + " = ?";
            }
            sql += " WHERE " + quoted(s->primaryKey) + " = ?";
            if (ok)
                change = &prepare(Verb::Update, s->className, sql, changes);
        }
        if (ok) {
            SqliteStatement& st = *change;
            const ResetAfterUse done(st);
            for (size_t i = 0; ok && i < changes.size(); ++i) {
                const std::optional<Value> v =
                    storedValue(s->fields[size_t(s->indexOf(changes[i].first))], changes[i].second);
                ok = v && bindValue(st, int(i) + 1, *v);
            }
            ok = ok && st.bind(int(changes.size()) + 1, primaryKey).run();
            found = ok && sqlite3_changes(db) > 0;
            if (!ok)
                fail(st.errorCode());
        }
    }
    // A missing object answers false without spoiling the transaction; errors do.
    if (!ok)
        fail(SQLITE_OK);
    return found;
}

bool WriteTransaction::remove(const QString& className, const QString& primaryKey) {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    const Schema* s = m_db.schema(className);
    bool ok = s && hasPrimaryKey(*s);
    bool found = false;
    if (ok) {
        SqliteStatement* removal = prepared(Verb::Remove, s->className);
        if (!removal)
            removal =
                &prepare(Verb::Remove, s->className,
                         "DELETE FROM " + quoted(s->className) + " WHERE " + quoted(s->primaryKey) + " = ?");
        SqliteStatement& st = *removal;
        const ResetAfterUse done(st);
        ok = st.bind(1, primaryKey).run();
        found = ok && sqlite3_changes(db) > 0;
        if (!ok)
            fail(st.errorCode());
    }
    if (!ok)
        fail(SQLITE_OK);
    return found;
}

bool WriteTransaction::removeAll() {
    if (m_failed)
        return false;
    sqlite3* db = connection(m_db.m_db);
    bool ok = true;
    int code = SQLITE_OK;
    for (const Schema& s : m_db.m_schemas)
        ok = ok && exec(db, "DELETE FROM " + quoted(s.className), &code);
    if (!ok)
        fail(code);
    return ok;
}

} // namespace platform::store
