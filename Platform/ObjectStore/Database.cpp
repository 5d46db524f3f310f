#include "Platform/ObjectStore/Database.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Log.h"
#include "Platform/ObjectStore/LogView.h"
#include "Platform/Sql/SqliteStatement.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QPasswordDigestor>
#include <QSet>
#include <QStorageInfo>
#include <QtEndian>

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <utility>

namespace platform::store {

namespace {

// IN lists longer than this are read from a temporary table: SQLite 3.15 allows 999 bound parameters
// per statement, so splitting a list into several IN groups of the same statement would not help.
constexpr size_t kInlineListLimit = 100;

// Files kept with a write-ahead log count their commits here, so that a log older than the file can be told
// from the log a crash left. The dot keeps the name apart from every class name.
constexpr const char* kCommitsTable = "\"store.commits\"";

sqlite3* connection(void* db) {
    return static_cast<sqlite3*>(db);
}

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

using platform::sql::SqliteStatement;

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
bool exec(sqlite3* db, const QByteArray& sql, int* code = nullptr) {
    const int rc = withSystemCause(db, platform::sql::execute(db, sql.constData()));
    if (code)
        *code = rc;
    return rc == SQLITE_OK;
}

std::optional<qint64> queryInt(sqlite3* db, const QByteArray& sql, int* code = nullptr) {
    SqliteStatement st(db, sql);
    const bool found = st.step();
    if (code)
        *code = found ? SQLITE_OK : st.failed() ? withSystemCause(db, st.errorCode()) : SQLITE_NOTFOUND;
    if (!found)
        return std::nullopt;
    return st.integer(0);
}

using Cause = StoreError::Cause;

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

// Names come from our own schemas, yet they are spliced into SQL, so only plain identifiers pass.
bool isIdentifier(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    // A field named like the row id would hide the stored order.
    for (const char* reserved : {"rowid", "oid", "_rowid_"}) {
        if (name.compare(QLatin1String(reserved), Qt::CaseInsensitive) == 0)
            return false;
    }
    return !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive);
}

// The first name of the schemas that may not be used, or an empty text.
QString invalidName(const std::vector<Schema>& schemas) {
    for (const Schema& s : schemas) {
        if (!isIdentifier(s.className))
            return s.className;
        for (const Field& f : s.fields) {
            if (!isIdentifier(f.name))
                return f.name;
        }
    }
    return {};
}

QByteArray quoted(const QString& identifier) {
    return '"' + identifier.toLatin1() + '"';
}

const char* sqlType(FieldType type) {
    switch (type) {
    case FieldType::Double:
        return "REAL";
    case FieldType::Text:
    case FieldType::IntList:
        return "TEXT";
    case FieldType::Bytes:
        return "BLOB";
    case FieldType::Int:
    case FieldType::Bool:
    case FieldType::Date:
        break;
    }
    return "INTEGER";
}

const char* sqlDefault(FieldType type) {
    switch (type) {
    case FieldType::Double:
        return "0.0";
    case FieldType::Text:
        return "''";
    case FieldType::IntList:
        return "'[]'";
    case FieldType::Bytes:
        return "X''";
    case FieldType::Int:
    case FieldType::Bool:
    case FieldType::Date:
        break;
    }
    return "0";
}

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

// Bytes columns go last in the stored row: a row's other columns then sit before its overflow pages, so a
// query that leaves the pictures out never reads (or decrypts) them.
QByteArray createTableSql(const Schema& schema) {
    QByteArray sql = "CREATE TABLE IF NOT EXISTS " + quoted(schema.className) + " (";
    bool first = true;
    for (const bool bytesPass : {false, true}) {
        for (const Field& f : schema.fields) {
            if ((f.type == FieldType::Bytes) != bytesPass)
                continue;
            if (!first)
                sql += ", ";
            first = false;
            sql += quoted(f.name) + ' ' + sqlType(f.type);
            if (f.name == schema.primaryKey)
                sql += " NOT NULL UNIQUE";
            else if (!f.optional)
                sql += QByteArray(" NOT NULL DEFAULT ") + sqlDefault(f.type);
        }
    }
    sql += ')';
    return sql;
}

bool countsCommits(const OpenOptions& options) {
    return options.writeAheadLog && !options.readOnly;
}

// Where a file stands in its run of commits. Every commit counts itself and draws a new random state, keeping
// the state it was made on as `previous`, in the same row: a log then tells which state of which file its
// first commit was made on, so that it is written only into that file (not into an earlier copy of it, which
// a later log would damage). `file` is drawn once, when the file gains the row's identity columns. A file
// that an earlier version wrote has no identity until a writable open gives it one.
struct CommitTie {
    qint64 count = 0;
    std::optional<qint64> file;
    std::optional<qint64> state;
    std::optional<qint64> previous;
};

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

// Gives the row of counted commits the identity columns a file of an earlier version lacks, and the file an
// identity, in the transaction of the caller.
bool tieCommits(sqlite3* db, int* code) {
    QList<QByteArray> columns;
    {
        SqliteStatement st(db, QByteArray("PRAGMA table_info(") + kCommitsTable + ')');
        while (st.step())
            columns.append(st.text(1).toLatin1());
        if (st.failed()) {
            *code = st.errorCode();
            return false;
        }
    }
    for (const char* column : {"file", "state", "previous"}) {
        if (!columns.contains(column) &&
            !exec(db, QByteArray("ALTER TABLE ") + kCommitsTable + " ADD COLUMN " + column + " INTEGER",
                  code))
            return false;
    }
    return exec(db,
                QByteArray("UPDATE ") + kCommitsTable +
                    " SET file = random(), state = random() WHERE file IS NULL OR state IS NULL",
                code);
}

// Creates what the schemas name and the file lacks, and sets the version of a new file, all or nothing.
// Answers SQLite's result code.
int createTables(sqlite3* db, const std::vector<Schema>& schemas, std::optional<quint64> newVersion,
                 bool withCommitCount) {
    int code = SQLITE_OK;
    if (!exec(db, "BEGIN IMMEDIATE", &code))
        return code;
    bool ok = true;
    if (withCommitCount)
        ok = exec(db,
                  QByteArray("CREATE TABLE IF NOT EXISTS ") + kCommitsTable +
                      " (n INTEGER NOT NULL, file INTEGER, state INTEGER, previous INTEGER)",
                  &code) &&
             exec(db,
                  QByteArray("INSERT INTO ") + kCommitsTable +
                      " (n) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM " + kCommitsTable + ')',
                  &code) &&
             tieCommits(db, &code);
    for (const Schema& s : schemas) {
        ok = ok && exec(db, createTableSql(s), &code);
        for (const Field& f : s.fields) {
            if (!ok || !f.indexed || f.name == s.primaryKey)
                continue;
            // Names hold no dot, so "class.field" cannot collide between classes.
            ok = exec(db,
                      "CREATE INDEX IF NOT EXISTS " + quoted(s.className + '.' + f.name) + " ON " +
                          quoted(s.className) + " (" + quoted(f.name) + ')',
                      &code);
        }
    }
    // PRAGMA takes no parameters; the number is our own option, checked to fit.
    if (ok && newVersion)
        ok = exec(db, "PRAGMA user_version = " + QByteArray::number(*newVersion), &code);
    ok = ok && exec(db, "COMMIT", &code);
    if (!ok)
        exec(db, "ROLLBACK");
    return code;
}

// Reads every page: SQLCipher checks each page's MAC, SQLite the structure between the pages. A thorough
// check also reads every index against its table: a page that went back to an earlier state of its own (a
// whole page, with a right MAC) leaves a structure that holds but an index that no longer fits. It costs more
// (each index entry is looked up in its table) and is kept for files that are written. The quick pass runs
// with a small page cache: pages read once are cheaper to read again than to hold, since each new cache page
// is fresh memory the system must hand over (a large share of the launch's opening of its files); the
// thorough one keeps the usual cache, which its lookups read again and again.
StoreError checkEveryPage(sqlite3* db, bool thorough) {
    const std::optional<qint64> cacheSize = queryInt(db, "PRAGMA cache_size");
    if (!thorough)
        exec(db, "PRAGMA cache_size = -64");
    StoreError error;
    {
        SqliteStatement check(db, thorough ? "PRAGMA integrity_check(1)" : "PRAGMA quick_check(1)");
        if (!check.step())
            error = sqliteError(QStringLiteral("cannot check the file"),
                                check.failed() ? withSystemCause(db, check.errorCode()) : SQLITE_CORRUPT);
        else if (const QString verdict = check.text(0); verdict != QLatin1String("ok"))
            error = {Cause::Unreadable, QStringLiteral("the file is damaged (%1)").arg(verdict.simplified())};
    }
    if (cacheSize && !thorough)
        exec(db, "PRAGMA cache_size = " + QByteArray::number(*cacheSize));
    return error;
}

// Checks an open file and readies it; answers why it cannot be used, or no error. A file without tables at
// schema version 0 holds nothing (it never committed its tables): a writable one is made new, a read-only one
// is refused; `holdsNothing` (optional) tells of one. A file read through is read before anything is written
// into it.
StoreError prepareFile(sqlite3* db, const OpenOptions& options, bool* holdsNothing = nullptr) {
    // SQLCipher accepts any key when opening; the first read tells a wrong key or a damaged file.
    int code = SQLITE_OK;
    const std::optional<qint64> tables = queryInt(db, "SELECT count(*) FROM sqlite_master", &code);
    if (!tables)
        return sqliteError(QStringLiteral("cannot read the file"), code);
    const std::optional<qint64> version = queryInt(db, "PRAGMA user_version", &code);
    if (!version)
        return sqliteError(QStringLiteral("cannot read the schema version"), code);
    const bool empty = *version == 0 && *tables == 0;
    if (holdsNothing)
        *holdsNothing = empty;
    const bool fresh = !options.readOnly && empty;
    if (!fresh && (*version < 0 || quint64(*version) != options.schemaVersion))
        return {Cause::OtherSchema,
                QStringLiteral("schema version %1, expected %2").arg(*version).arg(options.schemaVersion)};
    if (options.verifyEveryPage && !fresh) {
        if (StoreError damage = checkEveryPage(db, options.writeAheadLog); damage.isError())
            return damage;
    }
    if (options.readOnly)
        return {};
    // SQLite opens a file it may not write read-only without a word; say so before any write is tried.
    if (sqlite3_db_readonly(db, "main") == 1)
        return {Cause::NotWritable, QStringLiteral("the file is read-only")};
    code = createTables(db, options.schemas,
                        fresh ? std::optional<quint64>(options.schemaVersion) : std::nullopt,
                        countsCommits(options));
    if (code != SQLITE_OK)
        return sqliteError(QStringLiteral("cannot create the tables"), code);
    // VACUUM is all or nothing: a compaction that fails (a full disk) leaves the file as it was and usable.
    // Compaction moves pages: it counts as a commit, so that a log from before it is not taken for a newer
    // one. The count comes first, so that a log that begins with the compaction still tells which state of
    // the file it was made on (VACUUM takes no part in a transaction of ours).
    if (options.compactOnOpen && (!countsCommits(options) || countCommit(db, &code)) &&
        exec(db, "VACUUM", &code))
        return {};
    if (options.compactOnOpen)
        platform::log(QStringLiteral("Object store: %1; %2 stays as it was")
                          .arg(sqliteError(QStringLiteral("compaction failed"), code).message, options.path));
    return {};
}

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;

// How the file key comes from the application key: the current derivation, or the one of earlier builds,
// under which a history written by them is opened once and rekeyed.
enum class Derivation { Current, Earlier };

QByteArray earlierRawKeyFor(const QByteArray& applicationKey);

// The key as SQLCipher takes a raw key (no derivation of its own). Callers wipe it after use.
QByteArray keySpecFor(const QByteArray& rawKey) {
    return "x'" + rawKey.toHex() + '\'';
}

// A connection to the file with the key applied; `error` tells why it cannot be used. With `logBytes`, a
// read-only look at the file that sees that much of its log (see logview::open).
ConnectionHandle connect(const OpenOptions& options, bool readOnly, StoreError& error,
                         Derivation derivation = Derivation::Current,
                         std::optional<qint64> logBytes = std::nullopt) {
    sqlite3* opened = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    const int rc = logBytes ? logview::open(options.path, *logBytes, &opened)
                            : sqlite3_open_v2(QFile::encodeName(options.path).constData(), &opened, flags, nullptr);
    ConnectionHandle db(opened); // SQLite hands out a handle even when opening fails
    if (rc != SQLITE_OK) {
        error = sqliteError(QStringLiteral("cannot open the file"), withSystemCause(db.get(), rc));
        return db;
    }
    // Another connection's write (another thread, a tool) is waited out rather than failing at once.
    sqlite3_busy_timeout(db.get(), std::max(0, options.busyTimeoutMilliseconds));
    if (options.key.isEmpty())
        return db;
    QByteArray rawKey =
        derivation == Derivation::Current ? rawKeyFor(options.key) : earlierRawKeyFor(options.key);
    if (rawKey.isEmpty()) {
        error = {Cause::InputOutput, QStringLiteral("cannot derive the file key")};
        return db;
    }
    QByteArray keySpec = keySpecFor(rawKey);
    const int keyed = sqlite3_key(db.get(), keySpec.constData(), int(keySpec.size()));
    keySpec.fill('\0');
    rawKey.fill('\0');
    int code = SQLITE_OK;
    if (keyed != SQLITE_OK)
        error = sqliteError(QStringLiteral("cannot apply the key"), keyed);
    // Pages of the usual SQLite size: each page costs a decryption and a MAC check, so fewer pages read
    // make opening and querying cheaper. Not stored in the file: every open must say it.
    else if (!exec(db.get(), "PRAGMA cipher_page_size = 4096", &code))
        error = sqliteError(QStringLiteral("cannot set the page size"), code);
    // A look needs no temporary folder either.
    else if (logBytes && !exec(db.get(), "PRAGMA temp_store = MEMORY", &code))
        error = sqliteError(QStringLiteral("cannot keep temporary data in memory"), code);
    return db;
}

// Looks at the file with `logBytes` of its log (see logview::open) and reads all of it; `tie` receives where
// it stands in its run of commits. A file that holds nothing (see prepareFile) passes, and `holdsNothing`
// tells of it. The look changes nothing whatever it finds, and needs no room on any disk.
StoreError verifyReadOnly(const OpenOptions& options, Derivation derivation, CommitTie* tie = nullptr,
                          bool* holdsNothing = nullptr, qint64 logBytes = logview::kWholeLog) {
    OpenOptions readOnly = options;
    readOnly.readOnly = true;
    readOnly.verifyEveryPage = true;
    StoreError error;
    ConnectionHandle db = connect(readOnly, true, error, derivation, logBytes);
    bool empty = false;
    if (!error.isError())
        error = prepareFile(db.get(), readOnly, &empty);
    if (holdsNothing)
        *holdsNothing = empty;
    if (empty)
        return {};
    if (!error.isError() && tie) {
        const std::optional<CommitTie> read = commitTie(db.get());
        if (!read)
            error = {Cause::Unreadable, QStringLiteral("cannot read the commit count")};
        *tie = read.value_or(CommitTie{});
    }
    return error;
}

// The size of a log's header: a log no longer than it holds no page.
constexpr qint64 kLogHeaderSize = 32;

// One page the log holds: where its frame begins, which page of the file it is, and whether it ends a commit.
struct LogFrame {
    qint64 at = 0;
    quint32 page = 0;
    bool endsCommit = false;
};

struct LogFrames {
    qint64 pageSize = 0;
    std::vector<LogFrame> frames; // those that carry the header's salt, as SQLite reads them, in order
};

// Empty when the file is no log.
LogFrames framesOf(QFile& log) {
    LogFrames read;
    if (!log.seek(0))
        return read;
    const QByteArray header = log.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize)
        return read;
    const auto number = [](const QByteArray& bytes, int at) {
        return qFromBigEndian<quint32>(bytes.constData() + at);
    };
    if ((number(header, 0) & ~1u) != 0x377f0682u) // the two magic numbers of a log
        return read;
    const qint64 pageSize = number(header, 8) == 1 ? 65536 : number(header, 8);
    if (pageSize < 512 || pageSize > 65536)
        return read;
    const qint64 frameSize = 24 + pageSize;
    for (qint64 at = kLogHeaderSize; at + frameSize <= log.size(); at += frameSize) {
        if (!log.seek(at))
            break;
        const QByteArray frame = log.read(24);
        if (frame.size() < 24 || frame.mid(8, 8) != header.mid(16, 8))
            break;
        // The size of the file after the commit is set on a commit's last page only.
        read.frames.push_back({at, number(frame, 0), number(frame, 4) != 0});
    }
    read.pageSize = pageSize;
    return read;
}

// The length of the log up to the end of its first commit: its header and the pages of that commit. None when
// the log holds no commit or is no log.
std::optional<qint64> firstCommitLength(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const LogFrames read = framesOf(file);
    for (const LogFrame& frame : read.frames) {
        if (frame.endsCommit)
            return frame.at + 24 + read.pageSize;
    }
    return std::nullopt;
}

// Whether the file's page holds, byte for byte, a version of it that a commit in the log wrote: a checkpoint
// copied it there. Every write of a page is encrypted under a fresh random vector, so equal bytes are that
// very write, never an equal state of another copy of the file.
bool holdsAPageOfTheLog(const QString& path, const QString& logPath, qint64 page) {
    QFile log(logPath);
    QFile file(path);
    if (page < 1 || !log.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    const LogFrames read = framesOf(log);
    if (!file.seek((page - 1) * read.pageSize))
        return false;
    const QByteArray held = file.read(read.pageSize);
    std::vector<qint64> written; // the frames of the page, since the last commit ended
    for (const LogFrame& frame : read.frames) {
        if (frame.page == quint32(page))
            written.push_back(frame.at);
        if (!frame.endsCommit)
            continue;
        for (const qint64 at : written) {
            if (log.seek(at + 24) && log.read(read.pageSize) == held)
                return true;
        }
        written.clear();
    }
    return false;
}

// Where the file alone stands, and where its log's first commit stands; each absent when it cannot be told.
struct LogStart {
    std::optional<CommitTie> fileAlone;
    std::optional<CommitTie> firstCommit;
    bool fileHoldsACommitOfTheLog = false;
};

// Looked at where the file and its log are (see logview::open). The file alone does not read after a crash in
// the middle of writing the log into it.
LogStart logStart(const OpenOptions& options, Derivation derivation) {
    LogStart start;
    std::optional<qint64> commitsPage;
    const auto tieSeeing = [&](qint64 logBytes) {
        StoreError error;
        const ConnectionHandle db = connect(options, true, error, derivation, logBytes);
        if (error.isError())
            return std::optional<CommitTie>();
        commitsPage = queryInt(db.get(), QByteArray("SELECT rootpage FROM sqlite_master WHERE name = ") +
                                             "'" + QByteArray(kCommitsTable).replace('"', "") + "'");
        return commitTie(db.get());
    };
    const QString logPath = options.path + QStringLiteral("-wal");
    start.fileAlone = tieSeeing(logview::kFileAlone);
    start.fileHoldsACommitOfTheLog = commitsPage && holdsAPageOfTheLog(options.path, logPath, *commitsPage);
    if (const std::optional<qint64> firstCommit = firstCommitLength(logPath))
        start.firstCommit = tieSeeing(*firstCommit);
    return start;
}

// Why the log (whose last commit stands at `logEnd`) was not written for the file as it is, or an empty text
// when it was, or when that cannot be told.
QString notWrittenForTheFile(const OpenOptions& options, Derivation derivation, const CommitTie& logEnd) {
    const LogStart start = logStart(options, derivation);
    if (!start.fileAlone)
        return {};
    const CommitTie& file = *start.fileAlone;
    // Replaying an older log would take the file back to an older state and lose the commits since.
    const auto older = [&] {
        return file.count > logEnd.count
                   ? QStringLiteral("the log ends at commit %1, the file alone holds commit %2")
                         .arg(logEnd.count)
                         .arg(file.count)
                   : QString();
    };
    // A file of an earlier version, not yet tied to its log.
    if (!file.file)
        return older();
    if (logEnd.file != file.file)
        return QStringLiteral("the log was written for another file");
    const std::optional<CommitTie>& first = start.firstCommit;
    // No commit that drew a new state (an earlier version's log): only the counts tell.
    if (!first || first->state == file.state)
        return older();
    if (first->previous == file.state)
        return {};
    // A checkpoint wrote (a part of) the log into the file before the log was left.
    if (start.fileHoldsACommitOfTheLog)
        return {};
    return QStringLiteral("the log goes on from commit %1 of another copy of the file, which holds commit %2")
        .arg(first->count - 1)
        .arg(file.count);
}

// Whether the file (with its log, if any) reads under the derivation's key, looked at where it is (see
// logview::open). A file that holds nothing reads.
bool readsUnder(const OpenOptions& options, Derivation derivation) {
    OpenOptions readOnly = options;
    readOnly.readOnly = true;
    readOnly.verifyEveryPage = false;
    StoreError error;
    const ConnectionHandle db = connect(readOnly, true, error, derivation, logview::kWholeLog);
    bool empty = false;
    return !error.isError() && (!prepareFile(db.get(), readOnly, &empty).isError() || empty);
}


// Verifies a log left beside a writable file before the file is opened for writing, which would write the log
// into it. Answers why the file cannot be opened, or no error when it may be (with or without its log).
StoreError verifyLeftoverLog(const OpenOptions& options, Derivation derivation) {
    const QString log = options.path + QStringLiteral("-wal");
    const qint64 logSize = QFileInfo(log).size();
    if (logSize == 0) // no log, or one without any page
        return {};
    CommitTie logEnd;
    bool holdsNothing = false;
    const StoreError withLog = verifyReadOnly(options, derivation, &logEnd, &holdsNothing);
    QString mismatch;
    if (withLog.cause == Cause::Unreadable) {
        mismatch = withLog.message;
    } else if (withLog.isError()) {
        return withLog;
    } else if (holdsNothing) {
        // Left by a first launch that ended while it made the file: no answer was ever committed, and the
        // file is made anew. What the log holds is kept all the same.
        if (logSize <= kLogHeaderSize)
            return {};
        mismatch = QStringLiteral("the file never committed its tables");
    } else {
        mismatch = notWrittenForTheFile(options, derivation, logEnd);
    }
    if (mismatch.isEmpty())
        return {};
    // A file that does not read even alone may well have its own log beside it: both stay as they are.
    if (StoreError alone = verifyReadOnly(options, derivation, nullptr, nullptr, logview::kFileAlone);
        alone.isError())
        return alone;
    const QString aside = nameBeside(log, QStringLiteral("set-aside"));
    if (!QFile::rename(log, aside))
        return {Cause::Unreadable,
                mismatch + QStringLiteral("; the log beside the file cannot be set aside")};
    platform::log(
        QStringLiteral("Object store: the write-ahead log beside %1 does not belong to it (%2); it is "
                       "kept as %3")
            .arg(options.path, mismatch, aside));
    return {};
}

// Opens the file under the key of one derivation: a log left beside it is verified first, then the file is
// connected, checked and readied. Answers no connection, and why, when the file cannot be used so.
ConnectionHandle openFile(const OpenOptions& options, bool existed, Derivation derivation,
                          StoreError& reason) {
    reason = {};
    if (existed && !options.readOnly) {
        reason = verifyLeftoverLog(options, derivation);
        if (reason.isError())
            return {};
    }
    ConnectionHandle db = connect(options, options.readOnly, reason, derivation);
    const bool logged = options.writeAheadLog && !options.readOnly;
    int code = SQLITE_OK;
    const auto setJournalMode = [&] {
        if (!exec(db.get(), "PRAGMA journal_mode = WAL", &code) ||
            !exec(db.get(), "PRAGMA synchronous = NORMAL", &code))
            reason = sqliteError(QStringLiteral("cannot set the journal mode"), code);
    };
    // A new file starts in its journal mode, so that its tables are not made through a rollback journal and
    // its flushes to the disk. An existing one is switched only once its key and contents have been checked.
    if (!reason.isError() && logged && !existed)
        setJournalMode();
    if (!reason.isError())
        reason = prepareFile(db.get(), options);
    if (!reason.isError() && logged && existed)
        setJournalMode();
    if (reason.isError())
        db.reset();
    return db;
}

// Puts a file open under the earlier derivation's key under the current one, in place; answers why not, or
// an empty text. SQLCipher rewrites every page in one transaction, so whatever happens the file is whole
// under one key or the other. It answers success even when that transaction did not commit, so the file is
// read back under the new key before that is believed; a connection whose change was tried and not confirmed
// holds keys that may no longer fit the file, and is closed.
QString rekeyToCurrent(ConnectionHandle& db, const OpenOptions& options) {
    // Every page is written once more, into the log, before the log goes into the file.
    const qint64 size = QFileInfo(options.path).size();
    const QStorageInfo volume(QFileInfo(options.path).absolutePath());
    if (volume.isValid() && volume.bytesAvailable() >= 0 && volume.bytesAvailable() < size + (1 << 20))
        return causeText(Cause::DiskFull);
    QByteArray rawKey = rawKeyFor(options.key);
    if (rawKey.isEmpty())
        return QStringLiteral("cannot derive the file key");
    QByteArray keySpec = keySpecFor(rawKey);
    rawKey.fill('\0');
    sqlite3_rekey(db.get(), keySpec.constData(), int(keySpec.size()));
    keySpec.fill('\0');
    if (verifyReadOnly(options, Derivation::Current).isError()) {
        db.reset();
        return QStringLiteral("the change did not commit; SQLCipher gives no cause");
    }
    // The file itself under the new key, not only its log: a later check of a leftover log reads the file
    // alone. A checkpoint that cannot finish now is finished by a later one.
    exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)");
    return {};
}

// A writable file that does not read under the current key may be a history an earlier build wrote under the
// earlier derivation's key: it is opened under that key and rekeyed, once. Answers no connection, and leaves
// `reason` as it was, when the file does not read under that key either. A change of key that fails leaves
// the file open under the key it has for this session; the next open tries again.
ConnectionHandle openUnderEarlierKey(const OpenOptions& options, StoreError& reason) {
    StoreError earlier;
    ConnectionHandle db = openFile(options, true, Derivation::Earlier, earlier);
    if (!db)
        return db;
    reason = {};
    const QString notChanged = rekeyToCurrent(db, options);
    if (notChanged.isEmpty()) {
        platform::log(QStringLiteral("Object store: %1 had the file key of an earlier version; it now has "
                                     "the current one")
                          .arg(options.path));
        return db;
    }
    platform::log(QStringLiteral("Object store: the file key of %1 cannot be changed now (%2); the next "
                                 "open tries again")
                      .arg(options.path, notChanged));
    if (db)
        return db;
    // A change that was tried may have committed unconfirmed: the file opens under whichever key it has.
    db = openFile(options, true, Derivation::Current, reason);
    if (!db && reason.cause == Cause::Unreadable)
        db = openFile(options, true, Derivation::Earlier, reason);
    return db;
}

// The parts of one WHERE clause: SQL with '?' placeholders, the values bound to them in order, and
// the long IN lists that are read from temporary tables (named by their position here).
struct Condition {
    QByteArray sql;
    std::vector<const Value*> binds;
    std::vector<const std::vector<Value>*> longLists;
    bool valid = true;
};

QByteArray tempListName(size_t index) {
    return "temp.\"in_list_" + QByteArray::number(quint64(index)) + '"';
}

const char* compareSql(Predicate::Op op) {
    switch (op) {
    case Predicate::Op::Equal:
        return " = ?";
    case Predicate::Op::NotEqual:
        // IS NOT: an absent value differs from every value but absent.
        return " IS NOT ?";
    case Predicate::Op::Less:
        return " < ?";
    case Predicate::Op::LessOrEqual:
        return " <= ?";
    case Predicate::Op::Greater:
        return " > ?";
    case Predicate::Op::GreaterOrEqual:
        return " >= ?";
    }
    return " = ?";
}

void appendPredicate(const Schema& schema, const Predicate& p, Condition& c) {
    switch (p.kind()) {
    case Predicate::Kind::Compare:
        if (schema.indexOf(p.field()) < 0) {
            c.valid = false;
            return;
        }
        if (p.op() == Predicate::Op::Equal && isAbsent(p.value())) {
            c.sql += quoted(p.field()) + " IS NULL";
            return;
        }
        c.sql += quoted(p.field()) + compareSql(p.op());
        c.binds.push_back(&p.value());
        return;
    case Predicate::Kind::In:
        if (schema.indexOf(p.field()) < 0) {
            c.valid = false;
            return;
        }
        if (p.values().empty()) {
            c.sql += '0';
            return;
        }
        if (p.values().size() > kInlineListLimit) {
            c.sql += quoted(p.field()) + " IN (SELECT v FROM " + tempListName(c.longLists.size()) + ')';
            c.longLists.push_back(&p.values());
            return;
        }
        c.sql += quoted(p.field()) + " IN (";
        for (size_t i = 0; i < p.values().size(); ++i) {
            c.sql += i > 0 ? ",?" : "?";
            c.binds.push_back(&p.values()[i]);
        }
        c.sql += ')';
        return;
    case Predicate::Kind::And:
    case Predicate::Kind::Or: {
        const bool all = p.kind() == Predicate::Kind::And;
        if (p.parts().empty()) {
            c.sql += all ? '1' : '0';
            return;
        }
        c.sql += '(';
        for (size_t i = 0; i < p.parts().size(); ++i) {
            if (i > 0)
                c.sql += all ? " AND " : " OR ";
            appendPredicate(schema, p.parts()[i], c);
        }
        c.sql += ')';
        return;
    }
    case Predicate::Kind::Not:
        // SQL keeps "unknown" (a comparison with an absent value) unknown under NOT; here it counts as false
        // first, so NOT(name == "x") matches objects without a name.
        c.sql += "NOT coalesce(";
        if (p.parts().empty())
            c.sql += '1';
        else
            appendPredicate(schema, p.parts().front(), c);
        c.sql += ", 0)";
        return;
    }
}

// Appends the WHERE clause of the predicate; false when it names a field the class does not have.
bool appendWhere(const Schema& schema, const std::optional<Predicate>& where, QByteArray& sql, Condition& c) {
    if (!where)
        return true;
    appendPredicate(schema, *where, c);
    sql += " WHERE " + c.sql;
    return c.valid;
}

// The temporary tables of one query's long IN lists; dropped when the query is done.
class TempLists {
public:
    explicit TempLists(sqlite3* db) : m_db(db) {}
    ~TempLists() {
        for (size_t i = 0; i < m_created; ++i)
            exec(m_db, "DROP TABLE IF EXISTS " + tempListName(i));
    }
    TempLists(const TempLists&) = delete;
    TempLists& operator=(const TempLists&) = delete;

    // Answers SQLite's result code.
    int fill(const std::vector<const std::vector<Value>*>& lists) {
        int code = SQLITE_OK;
        for (size_t i = 0; i < lists.size(); ++i) {
            const QByteArray name = tempListName(i);
            ++m_created;
            // No declared type: the values keep theirs, and the column's affinity applies as with IN (...).
            if (!exec(m_db, "DROP TABLE IF EXISTS " + name, &code) ||
                !exec(m_db, "CREATE TEMP TABLE " + name + " (v)", &code))
                return code;
            SqliteStatement insert(m_db, "INSERT INTO " + name + " (v) VALUES (?)");
            for (const Value& v : *lists[i]) {
                if (!bindValue(insert, 1, v) || !insert.run())
                    return insert.errorCode() != SQLITE_OK ? insert.errorCode() : SQLITE_ERROR;
                insert.reset();
            }
        }
        return code;
    }

private:
    sqlite3* m_db;
    size_t m_created = 0;
};

} // namespace

namespace {

// One HKDF-SHA256 (RFC 5869) of the application key, salted with the app's store salt. The application key is
// a random secret of 64 bytes, not a passphrase: it needs no stretching. Empty when OpenSSL fails.
QByteArray currentDerivation(const QByteArray& applicationKey, const QByteArray& salt) {
    static const QByteArray info = QByteArrayLiteral("object store file key");
    const auto bytes = [](const QByteArray& b) {
        return reinterpret_cast<const unsigned char*>(b.constData());
    };
    QByteArray key(32, '\0');
    size_t length = size_t(key.size());
    EVP_PKEY_CTX* context = EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr);
    const bool derived =
        context && EVP_PKEY_derive_init(context) > 0 && EVP_PKEY_CTX_set_hkdf_md(context, EVP_sha256()) > 0 &&
        (salt.isEmpty() || EVP_PKEY_CTX_set1_hkdf_salt(context, bytes(salt), int(salt.size())) > 0) &&
        EVP_PKEY_CTX_set1_hkdf_key(context, bytes(applicationKey), int(applicationKey.size())) > 0 &&
        EVP_PKEY_CTX_add1_hkdf_info(context, bytes(info), int(info.size())) > 0 &&
        EVP_PKEY_derive(context, reinterpret_cast<unsigned char*>(key.data()), &length) > 0 &&
        length == size_t(key.size());
    EVP_PKEY_CTX_free(context);
    if (!derived) {
        key.fill('\0');
        return {};
    }
    return key;
}

// What earlier builds used: PBKDF2-HMAC-SHA512, 64000 rounds, 32 bytes. Some 40 ms, paid only for a history
// that does not open under the current key.
QByteArray earlierDerivation(const QByteArray& applicationKey, const QByteArray& salt) {
    QByteArray key(32, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(applicationKey.constData(), int(applicationKey.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), 64000,
                          EVP_sha512(), int(key.size()), reinterpret_cast<unsigned char*>(key.data())) != 1)
        key = QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha512, applicationKey, salt, 64000, 32);
    return key;
}

// Each key is derived once per process (the launch opens nine files with one key), not once per file.
QByteArray derivedKey(const QByteArray& applicationKey, Derivation derivation) {
    // Held while deriving, so concurrent first uses of one key still derive it once.
    static QMutex mutex;
    static QHash<std::pair<int, std::pair<QByteArray, QByteArray>>, QByteArray> keys;
    const QByteArray salt = AppNames::current().storeKeySalt;
    const std::pair<int, std::pair<QByteArray, QByteArray>> id{int(derivation), {salt, applicationKey}};
    QMutexLocker lock(&mutex);
    const auto found = keys.constFind(id);
    if (found != keys.cend())
        return *found;
    const QByteArray key = derivation == Derivation::Current ? currentDerivation(applicationKey, salt)
                                                             : earlierDerivation(applicationKey, salt);
    if (!key.isEmpty())
        keys.insert(id, key);
    return key;
}

QByteArray earlierRawKeyFor(const QByteArray& applicationKey) {
    return derivedKey(applicationKey, Derivation::Earlier);
}

} // namespace

QByteArray rawKeyFor(const QByteArray& applicationKey) {
    return derivedKey(applicationKey, Derivation::Current);
}

QString nameBeside(const QString& path, const QString& what) {
    const QString base = path + QLatin1Char('.') + what + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

std::unique_ptr<Database> Database::open(const OpenOptions& options, QString* error) {
    StoreError failure;
    std::unique_ptr<Database> database = open(options, failure);
    if (error)
        *error = failure.message;
    return database;
}

// Besides what the header says: a log is also set aside when it was written for another copy of the file
// (see CommitTie), and a file that never committed its tables is made anew (see verifyLeftoverLog). A file
// read through on opening (verifyEveryPage) is read before anything is written into it, thoroughly when it is
// kept with a log (see checkEveryPage).
std::unique_ptr<Database> Database::open(const OpenOptions& options, StoreError& error) {
    const auto fail = [&error](StoreError reason) {
        error = std::move(reason);
        return std::unique_ptr<Database>();
    };
    error = {};
    const QString badName = invalidName(options.schemas);
    if (!badName.isEmpty())
        return fail({Cause::InvalidRequest, QStringLiteral("invalid name in schema: %1").arg(badName)});
    if (options.schemaVersion > quint64(std::numeric_limits<int>::max()))
        return fail({Cause::InvalidRequest, QStringLiteral("invalid schema version")});
    if (options.path.isEmpty())
        return fail({Cause::InvalidRequest, QStringLiteral("no file given")});
    const QFileInfo info(options.path);
    const bool existed = info.exists();
    // Something else in the file's place (a folder) is no fault of the caller: as a file, it is missing.
    if (existed && !info.isFile())
        return fail({Cause::MissingFile, QStringLiteral("not a file")});
    if (!existed && options.readOnly)
        return fail({Cause::MissingFile, QStringLiteral("missing file")});
    if (!existed && !info.absoluteDir().exists())
        return fail({Cause::MissingFile, QStringLiteral("missing folder")});
    StoreError reason;
    ConnectionHandle db;
    const bool mayHaveEarlierKey = existed && !options.readOnly && !options.key.isEmpty();
    // A history an earlier version left with its log (it was not closed) is opened under its own key at
    // once: under the current key its log would not read, and would be moved aside until the file alone
    // failed too.
    if (mayHaveEarlierKey && QFileInfo(options.path + QStringLiteral("-wal")).size() > 0 &&
        !readsUnder(options, Derivation::Current) && readsUnder(options, Derivation::Earlier))
        db = openUnderEarlierKey(options, reason);
    if (!db)
        db = openFile(options, existed, Derivation::Current, reason);
    if (!db && reason.cause == Cause::Unreadable && mayHaveEarlierKey)
        db = openUnderEarlierKey(options, reason);
    if (!db) {
        if (!existed)
            QFile::remove(options.path);
        return fail(std::move(reason));
    }

    std::unique_ptr<Database> database(new Database());
    database->m_path = options.path;
    database->m_db = db.release();
    database->m_readOnly = options.readOnly;
    database->m_countsCommits = countsCommits(options);
    database->m_schemas = options.schemas;
    return database;
}

Database::~Database() {
    sqlite3_close_v2(connection(m_db));
}

const Schema* Database::schema(const QString& className) const {
    for (const Schema& s : m_schemas) {
        if (s.className == className)
            return &s;
    }
    return nullptr;
}

std::vector<Object> Database::objects(const Query& query) const {
    const Schema* s = schema(query.className);
    if (!s || !m_db || (query.limit && *query.limit <= 0))
        return {};
    sqlite3* db = connection(m_db);

    QByteArray sql = "SELECT rowid";
    for (const Field& f : s->fields)
        sql += ", " + (f.type == FieldType::Bytes && !query.withBytes ? QByteArray("NULL") : quoted(f.name));
    sql += " FROM " + quoted(s->className);
    Condition condition;
    if (!appendWhere(*s, query.where, sql, condition))
        return {};
    if (query.sort) {
        if (s->indexOf(query.sort->field) < 0)
            return {};
        sql += " ORDER BY " + quoted(query.sort->field) + (query.sort->ascending ? " ASC" : " DESC") +
               ", rowid ASC";
    } else {
        sql += " ORDER BY rowid";
    }
    if (query.limit)
        sql += " LIMIT ?";

    TempLists temps(db); // outlives the statement that reads them
    if (const int code = temps.fill(condition.longLists); code != SQLITE_OK) {
        readFailed(code);
        return {};
    }
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds) ||
        (query.limit && !bindValue(st, int(condition.binds.size()) + 1, qint64(*query.limit)))) {
        readFailed(st.errorCode());
        return {};
    }

    std::vector<Object> result;
    while (st.step()) {
        Object object;
        object.rowId = st.integer(0);
        object.values.reserve(s->fields.size());
        for (size_t i = 0; i < s->fields.size(); ++i) {
            const Field& f = s->fields[i];
            object.values.push_back(
                f.type == FieldType::Bytes && !query.withBytes ? Value() : readValue(st, int(i) + 1, f));
        }
        result.push_back(std::move(object));
    }
    // A read that fails midway answers nothing rather than a part.
    if (st.failed()) {
        readFailed(st.errorCode());
        return {};
    }
    return result;
}

std::optional<Object> Database::first(const Query& query) const {
    Query one = query;
    one.limit = std::min(query.limit.value_or(1), 1);
    std::vector<Object> found = objects(one);
    if (found.empty())
        return std::nullopt;
    return std::move(found.front());
}

qint64 Database::count(const QString& className, const std::optional<Predicate>& where) const {
    const Schema* s = schema(className);
    if (!s || !m_db)
        return 0;
    sqlite3* db = connection(m_db);
    QByteArray sql = "SELECT count(*) FROM " + quoted(s->className);
    Condition condition;
    if (!appendWhere(*s, where, sql, condition))
        return 0;
    TempLists temps(db);
    if (const int code = temps.fill(condition.longLists); code != SQLITE_OK) {
        readFailed(code);
        return 0;
    }
    SqliteStatement st(db, sql);
    if (!bindAll(st, condition.binds) || !st.step()) {
        readFailed(st.errorCode());
        return 0;
    }
    return st.integer(0);
}

std::optional<QByteArray> Database::bytes(const QString& className, qint64 rowId,
                                          const QString& field) const {
    const Schema* s = schema(className);
    const int index = s ? s->indexOf(field) : -1;
    if (index < 0 || s->fields[size_t(index)].type != FieldType::Bytes || !m_db)
        return std::nullopt;
    SqliteStatement st(connection(m_db),
                       "SELECT " + quoted(field) + " FROM " + quoted(s->className) + " WHERE rowid = ?");
    if (!st.bind(1, rowId).step()) {
        readFailed(st.errorCode());
        return std::nullopt;
    }
    const Value v = readValue(st, 0, s->fields[size_t(index)]);
    return toOptionalBytes(v);
}

namespace {

// How a read of the objects from a row id on begins: with an object, with none left, or failing (the page that
// holds the object, or one on the way to it, does not read).
enum class Probe { Object, Done, Failed };

Probe probe(SqliteStatement& fromRowId, qint64 rowId) {
    fromRowId.reset();
    const bool found = fromRowId.bind(1, rowId).step();
    const Probe result = found ? Probe::Object : fromRowId.failed() ? Probe::Failed : Probe::Done;
    fromRowId.reset();
    return result;
}

// The first row id after `failed` (where reading failed) from which reading begins again, or none. The step
// doubles until a read begins, then halves back to the first row id that reads: a damaged page costs a few
// dozen lookups, however its row ids lie.
std::optional<qint64> firstReadableAfter(SqliteStatement& fromRowId, qint64 failed) {
    constexpr qint64 kLast = std::numeric_limits<qint64>::max();
    qint64 bad = failed;
    qint64 good = kLast;
    const quint64 room = quint64(kLast) - quint64(failed);
    for (quint64 step = 1;; step = step > room / 2 ? room : step * 2) {
        const qint64 at = qint64(quint64(failed) + std::min(step, room));
        if (probe(fromRowId, at) != Probe::Failed) {
            good = at;
            break;
        }
        if (at == kLast)
            return std::nullopt;
        bad = at;
    }
    while (quint64(good) - quint64(bad) > 1) {
        const qint64 middle = qint64(quint64(bad) + (quint64(good) - quint64(bad)) / 2);
        (probe(fromRowId, middle) == Probe::Failed ? bad : good) = middle;
    }
    return good;
}

struct ReadPastDamage {
    std::vector<Object> objects;
    bool damaged = false; // some objects, or the class itself, did not read
};

// The objects of the class that read, in stored order, with every field (pictures included).
ReadPastDamage readPastDamage(sqlite3* db, const Schema& schema) {
    ReadPastDamage read;
    QByteArray sql = "SELECT rowid";
    for (const Field& f : schema.fields)
        sql += ", " + quoted(f.name);
    sql += " FROM " + quoted(schema.className) + " WHERE rowid >= ? ORDER BY rowid";
    SqliteStatement fromRowId(db, sql);
    if (!fromRowId.isValid()) {
        // A class the file lacks holds nothing; a schema that does not read is damage.
        read.damaged = isFileFailure(fromRowId.errorCode());
        return read;
    }
    std::optional<qint64> from = std::numeric_limits<qint64>::min();
    while (from) {
        fromRowId.reset();
        fromRowId.bind(1, *from);
        qint64 failedAt = *from;
        while (fromRowId.step()) {
            Object object;
            object.rowId = fromRowId.integer(0);
            object.values.reserve(schema.fields.size());
            for (size_t i = 0; i < schema.fields.size(); ++i)
                object.values.push_back(readValue(fromRowId, int(i) + 1, schema.fields[i]));
            read.objects.push_back(std::move(object));
            if (read.objects.back().rowId == std::numeric_limits<qint64>::max())
                return read;
            failedAt = read.objects.back().rowId + 1;
        }
        if (!fromRowId.failed())
            break;
        read.damaged = true;
        from = firstReadableAfter(fromRowId, failedAt);
    }
    return read;
}

// What the indexes of a class hold: for each index that reads whole, its row ids with the values of its
// fields.
struct IndexEntries {
    int indexes = 0; // how many the class has, read or not
    std::vector<std::vector<std::pair<qint64, std::vector<Value>>>> read;
    std::vector<std::vector<int>> fields; // per index read: the schema's fields it holds
};

IndexEntries indexEntries(sqlite3* db, const Schema& schema) {
    QStringList names;
    {
        SqliteStatement list(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ?");
        list.bind(1, schema.className);
        while (list.step())
            names << list.text(0);
    }
    IndexEntries entries;
    entries.indexes = int(names.size());
    for (const QString& index : names) {
        const QByteArray name = '"' + index.toUtf8().replace('"', "\"\"") + '"';
        std::vector<int> fields;
        QByteArray columns;
        {
            SqliteStatement info(db, "PRAGMA index_info(" + name + ')');
            while (info.step()) {
                const int field = schema.indexOf(info.text(2));
                if (field >= 0) {
                    fields.push_back(field);
                    columns += ", " + quoted(schema.fields[size_t(field)].name);
                }
            }
        }
        // Only the index's own columns: the rows are read from the index, not the table.
        SqliteStatement rows(db, "SELECT rowid" + columns + " FROM " + quoted(schema.className) + " INDEXED BY " +
                                     name);
        std::vector<std::pair<qint64, std::vector<Value>>> held;
        while (rows.step()) {
            std::vector<Value> values;
            for (size_t i = 0; i < fields.size(); ++i)
                values.push_back(readValue(rows, int(i) + 1, schema.fields[size_t(fields[i])]));
            held.emplace_back(rows.integer(0), std::move(values));
        }
        if (rows.isValid() && !rows.failed()) {
            entries.read.push_back(std::move(held));
            entries.fields.push_back(std::move(fields));
        }
    }
    return entries;
}

// How many objects the class held that were not read, as its indexes tell: a page of the table or of an
// index that went back to an earlier state of its own reads without a fault, and only the two side by side
// show it. None when that cannot be told: no index reads, or an object read is not in an index as it was read
// (one of the two is older than the other, and which is not known).
std::optional<qint64> lostByIndexes(sqlite3* db, const Schema& schema, const ReadPastDamage& read) {
    const IndexEntries entries = indexEntries(db, schema);
    if (entries.indexes == 0)
        return read.damaged ? std::nullopt : std::optional<qint64>(0);
    if (entries.read.empty())
        return std::nullopt;
    QHash<qint64, const Object*> byRowId;
    for (const Object& o : read.objects)
        byRowId.insert(o.rowId, &o);
    QSet<qint64> missing;
    for (size_t i = 0; i < entries.read.size(); ++i) {
        qint64 found = 0;
        for (const auto& [rowId, values] : entries.read[i]) {
            const Object* object = byRowId.value(rowId);
            if (!object) {
                missing.insert(rowId);
                continue;
            }
            ++found;
            for (size_t f = 0; f < values.size(); ++f) {
                if (values[f] != object->values[size_t(entries.fields[i][f])])
                    return std::nullopt;
            }
        }
        if (found != byRowId.size())
            return std::nullopt;
    }
    return qint64(missing.size());
}

} // namespace

std::optional<std::vector<Salvaged>> Database::addReadableObjects(const OpenOptions& from) {
    return addReadableObjects(from, nullptr);
}

std::optional<std::vector<Salvaged>> Database::addReadableObjects(const OpenOptions& from, bool* tablesRead) {
    OpenOptions source = from;
    source.readOnly = true;
    StoreError error;
    const ConnectionHandle db = connect(source, true, error);
    // Without the list of its tables nothing of the file reads (a wrong key reads so too).
    const bool readable = !error.isError() && queryInt(db.get(), "SELECT count(*) FROM sqlite_master");
    if (tablesRead)
        *tablesRead = readable;
    std::vector<Salvaged> salvaged;
    std::vector<std::vector<Object>> kept;
    for (const Schema& s : m_schemas) {
        ReadPastDamage read;
        read.damaged = !readable;
        if (readable)
            read = readPastDamage(db.get(), s);
        const std::optional<qint64> lost =
            readable ? lostByIndexes(db.get(), s, read) : std::nullopt;
        // A page back at an earlier state can hold objects out of their stored order, and an object that
        // another page holds too: the objects are put back in order, and the first read of each is kept.
        std::stable_sort(read.objects.begin(), read.objects.end(),
                         [](const Object& a, const Object& b) { return a.rowId < b.rowId; });
        if (hasPrimaryKey(s)) {
            const size_t key = size_t(s.indexOf(s.primaryKey));
            QSet<QString> seen;
            std::erase_if(read.objects, [&](const Object& o) {
                const QString value = toText(o.values[key]);
                const bool again = seen.contains(value);
                seen.insert(value);
                return again;
            });
        }
        salvaged.push_back({s.className, qint64(read.objects.size()), lost});
        kept.push_back(std::move(read.objects));
    }
    const bool written = write([&](WriteTransaction& t) {
        for (size_t i = 0; i < m_schemas.size(); ++i) {
            for (const Object& o : kept[i]) {
                if (!t.add(m_schemas[i].className, o.values))
                    return false;
            }
        }
        return true;
    });
    if (!written)
        return std::nullopt;
    return salvaged;
}

namespace {

std::function<bool(ReplacementStep)>& replacementStepHook() {
    static std::function<bool(ReplacementStep)> hook;
    return hook;
}

bool stopsAt(ReplacementStep step) {
    const std::function<bool(ReplacementStep)>& hook = replacementStepHook();
    return hook && hook(step);
}

// Where the new file is made, and the record of a replacement under way, beside the file.
QString newFileOf(const QString& path) {
    return path + QStringLiteral(".recovering");
}

QString recordOf(const QString& path) {
    return path + QStringLiteral(".replacing");
}

// What a finished replacement has still to tell, until the caller says it was told: the record under another
// name, so that it is never taken for a replacement under way, nor for a file kept aside.
QString toTellOf(const QString& path) {
    return path + QStringLiteral(".repaired");
}

// Makes the names in the file's folder (a new one, a rename) last through a power cut, as a file's own sync
// does not. As SQLite does for its journal's folder, a sync that the folder refuses is passed over: the names
// are changed all the same, and only a power cut could undo that.
void syncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// A file's own files: its log, the log's index, the file itself, in the order they are moved aside. The log
// goes first: a log left without its file would be taken for the next file's.
const QStringList& ownFiles() {
    static const QStringList suffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()};
    return suffixes;
}

void removeWithLogFiles(const QString& path) {
    for (const QString& suffix : ownFiles())
        QFile::remove(path + suffix);
}

StoreError stopped() {
    return {Cause::InputOutput, QStringLiteral("the replacement was stopped")};
}

// The record names the file kept aside by its name in the same folder, so that it holds wherever the folder
// goes.
QByteArray recordText(const Replacement& replacement) {
    QJsonArray classes;
    for (const Salvaged& s : replacement.classes)
        classes.append(QJsonObject{{QStringLiteral("class"), s.className},
                                   {QStringLiteral("kept"), s.kept},
                                   {QStringLiteral("lost"), s.lost ? QJsonValue(*s.lost) : QJsonValue()}});
    return QJsonDocument(QJsonObject{{QStringLiteral("keptAs"), QFileInfo(replacement.keptAs).fileName()},
                                     {QStringLiteral("nothingRead"), replacement.nothingRead},
                                     {QStringLiteral("classes"), classes}})
        .toJson(QJsonDocument::Compact);
}

// The replacement a record (or what is still to be told, which is the record renamed) tells of; absent for
// a record cut short while it was written.
std::optional<Replacement> readRecord(const QString& path, const QString& recordPath) {
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QString keptAs = record.value(QStringLiteral("keptAs")).toString();
    if (keptAs.isEmpty() || keptAs.contains(QLatin1Char('/')) || !record.value(QStringLiteral("classes")).isArray())
        return std::nullopt;
    Replacement replacement;
    replacement.keptAs = QFileInfo(path).dir().filePath(keptAs);
    replacement.nothingRead = record.value(QStringLiteral("nothingRead")).toBool();
    for (const QJsonValue c : record.value(QStringLiteral("classes")).toArray()) {
        const QJsonValue lost = c[QStringLiteral("lost")];
        replacement.classes.push_back({c[QStringLiteral("class")].toString(),
                                       c[QStringLiteral("kept")].toInteger(),
                                       lost.isDouble() ? std::optional<qint64>(lost.toInteger()) : std::nullopt});
    }
    return replacement;
}

// Written whole and synced before the first rename: a record that does not read was cut short before any.
bool writeRecord(const QString& path, const Replacement& replacement) {
    const QByteArray text = recordText(replacement);
    QFile file(recordOf(path));
    file.remove();
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written)
        file.remove();
    else
        syncFolderOf(path);
    return written;
}

// The record becomes what is still to be told, in one rename that takes the place of what an earlier
// replacement left untold. A record that cannot be renamed now stays: the next finishReplacement renames it.
void keepToTell(const QString& path) {
    if (::rename(QFile::encodeName(recordOf(path)).constData(), QFile::encodeName(toTellOf(path)).constData()) !=
        0)
        platform::log(QStringLiteral("Object store: %1 cannot be renamed to %2 now")
                          .arg(recordOf(path), toTellOf(path)));
    syncFolderOf(path);
}

// Moves the file and its log files aside and puts the new file in their place, as the record says; what an
// earlier run moved already is passed over, so a stopped run is finished by running it again. Answers why it
// cannot go on, or no error.
StoreError moveAsideAndPutInPlace(const QString& path, const Replacement& replacement) {
    const ReplacementStep steps[] = {ReplacementStep::MoveLog, ReplacementStep::MoveLogIndex,
                                     ReplacementStep::MoveFile};
    for (qsizetype i = 0; i < ownFiles().size(); ++i) {
        if (stopsAt(steps[i]))
            return stopped();
        const QString from = path + ownFiles()[i];
        const QString to = replacement.keptAs + ownFiles()[i];
        if (!QFileInfo::exists(from))
            continue;
        // An index of the log made anew after its log was moved: the one kept aside is the log's own.
        if (QFileInfo::exists(to) && ownFiles()[i] == QLatin1String("-shm")) {
            QFile::remove(from);
            continue;
        }
        if (!QFile::rename(from, to))
            return {Cause::NotWritable, QStringLiteral("%1 cannot be moved to %2").arg(from, to)};
    }
    if (stopsAt(ReplacementStep::PutInPlace))
        return stopped();
    if (!QFile::rename(newFileOf(path), path))
        return {Cause::NotWritable, QStringLiteral("the new file cannot take the place of %1").arg(path)};
    // The new file is in its place for good before the record says the replacement is done.
    syncFolderOf(path);
    if (stopsAt(ReplacementStep::Forget))
        return stopped();
    keepToTell(path);
    return {};
}

void logReplacement(const QString& path, const Replacement& replacement) {
    QStringList counts;
    for (const Salvaged& s : replacement.classes) {
        if (s.kept > 0 || s.lost != 0)
            counts << QStringLiteral("%1 %2 kept, %3 lost")
                          .arg(s.className)
                          .arg(s.kept)
                          .arg(s.lost ? QString::number(*s.lost) : QStringLiteral("an unknown number"));
    }
    platform::log(QStringLiteral("Object store: %1 is kept as %2, with its log files; a new file holds what "
                                 "still read of it (%3)")
                      .arg(path, replacement.keptAs,
                           replacement.nothingRead ? QStringLiteral("nothing read under the key")
                           : counts.isEmpty()      ? QStringLiteral("nothing")
                                                   : counts.join(QStringLiteral("; "))));
}

} // namespace

std::optional<Replacement> Database::replaceWithReadable(const OpenOptions& options, const QString& what,
                                                         StoreError& error) {
    error = {};
    const QString& path = options.path;
    const QString fresh = newFileOf(path);
    removeWithLogFiles(fresh);
    OpenOptions made = options;
    made.path = fresh;
    made.readOnly = false;
    made.compactOnOpen = false;
    made.verifyEveryPage = false;
    Replacement replacement;
    {
        std::unique_ptr<Database> db = open(made, error);
        if (!db) {
            error.message = QStringLiteral("the new file cannot be made: ") + error.message;
            removeWithLogFiles(fresh);
            return std::nullopt;
        }
        OpenOptions from = options;
        from.readOnly = true;
        bool tablesRead = false;
        std::optional<std::vector<Salvaged>> salvaged = db->addReadableObjects(from, &tablesRead);
        if (!salvaged) {
            error = db->lastError();
            error.message = QStringLiteral("the new file cannot be written: ") + error.message;
            db.reset();
            removeWithLogFiles(fresh);
            return std::nullopt;
        }
        replacement.classes = std::move(*salvaged);
        replacement.nothingRead = !tablesRead;
    }
    // Closing wrote the new file's log into it: it is one whole file before anything is moved.
    if (QFileInfo::exists(fresh + QStringLiteral("-wal"))) {
        removeWithLogFiles(fresh);
        error = {Cause::DiskFull, QStringLiteral("the new file was not written whole")};
        return std::nullopt;
    }
    replacement.keptAs = nameBeside(path, what);
    if (stopsAt(ReplacementStep::Record)) {
        error = stopped();
        return std::nullopt;
    }
    if (!writeRecord(path, replacement)) {
        removeWithLogFiles(fresh);
        error = {Cause::NotWritable, QStringLiteral("the record of the replacement cannot be written beside %1")
                                         .arg(path)};
        return std::nullopt;
    }
    // From here on the record stands for the replacement: one that cannot go on now is finished later.
    error = moveAsideAndPutInPlace(path, replacement);
    if (error.isError())
        return std::nullopt;
    logReplacement(path, replacement);
    return replacement;
}

std::optional<Replacement> Database::finishReplacement(const QString& path, StoreError& error) {
    error = {};
    const QString fresh = newFileOf(path);
    const bool freshWhole = QFileInfo::exists(fresh) && !QFileInfo::exists(fresh + QStringLiteral("-wal"));
    const std::optional<Replacement> replacement = readRecord(path, recordOf(path));
    if (!replacement) {
        QFile::remove(recordOf(path));
        // Stopped before its record: nothing was moved, and the file is read again at its open. An earlier
        // version's replacement moved the file without a record; its new file is whole once that is done.
        if (freshWhole && !QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral("-wal")) &&
            QFile::rename(fresh, path))
            return std::nullopt;
        removeWithLogFiles(fresh);
        // A replacement finished earlier and not told yet.
        return readRecord(path, toTellOf(path));
    }
    if (!QFileInfo::exists(fresh)) {
        // Put in place already: only the record was left. The new file was whole before the record was
        // written; the file kept aside may have been removed since by the person, which changes nothing.
        if (QFileInfo::exists(path)) {
            if (!QFileInfo::exists(replacement->keptAs))
                platform::log(QStringLiteral("Object store: %1, kept aside when %2 was replaced, is no longer "
                                             "there")
                                  .arg(replacement->keptAs, path));
            keepToTell(path);
            logReplacement(path, *replacement);
            return replacement;
        }
        error = {Cause::MissingFile,
                 QStringLiteral("the new file that was to replace %1 is missing; %2 tells what was moved")
                     .arg(path, recordOf(path))};
        return std::nullopt;
    }
    error = moveAsideAndPutInPlace(path, *replacement);
    if (error.isError())
        return std::nullopt;
    logReplacement(path, *replacement);
    return replacement;
}

void Database::replacementTold(const QString& path) {
    QFile::remove(toTellOf(path));
}

void setReplacementStepHook(std::function<bool(ReplacementStep)> hook) {
    replacementStepHook() = std::move(hook);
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
