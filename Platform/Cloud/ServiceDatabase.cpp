#include "Platform/Cloud/ServiceDatabase.h"

#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Foundation/Log.h"

#include <QDir>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>

namespace platform::cloud {

namespace {

constexpr int kBusyTimeoutMilliseconds = 5000;

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS documents(collection TEXT NOT NULL, id TEXT NOT NULL, body BLOB NOT NULL, "
    "PRIMARY KEY(collection, id)) WITHOUT ROWID",
    // One row per written document, so that each process brings its cache up to date with what the
    // others wrote, document by document. Only the latest rows are kept.
    "CREATE TABLE IF NOT EXISTS changes(seq INTEGER PRIMARY KEY AUTOINCREMENT, collection TEXT NOT NULL, "
    "id TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts(uid TEXT NOT NULL PRIMARY KEY, provider TEXT NOT NULL, "
    "subject TEXT NOT NULL, display_name TEXT, photo_url TEXT, email TEXT, UNIQUE(provider, subject))",
    // Who stored each file of the file store (empty: someone signed out), which decides who may remove it.
    "CREATE TABLE IF NOT EXISTS file_uploads(path TEXT NOT NULL PRIMARY KEY, uploader TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS secrets(name TEXT NOT NULL PRIMARY KEY, value BLOB NOT NULL)",
    // Each caller's calls of a budgeted kind (writes, uploads) within the window, on the service's clock in
    // milliseconds (empty caller: signed out).
    "CREATE TABLE IF NOT EXISTS budget_calls(kind TEXT NOT NULL, caller TEXT NOT NULL, at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS budget_calls_by_caller ON budget_calls(kind, caller, at)",
};

// Every column the services read or write, by table: a file made by something else may hold tables of these
// names with other columns.
const char* const kShape[] = {
    "SELECT collection, id, body FROM documents LIMIT 0",
    "SELECT seq, collection, id FROM changes LIMIT 0",
    "SELECT uid, provider, subject, display_name, photo_url, email FROM accounts LIMIT 0",
    "SELECT path, uploader FROM file_uploads LIMIT 0",
    "SELECT name, value FROM secrets LIMIT 0",
    "SELECT kind, caller, at FROM budget_calls LIMIT 0",
};

// Whether SQLite's last failure was the disk refusing a write for want of room. SQLite says "database or disk
// is full" for a file at its size limit too; the disk is what fills here. Some writes (growing the log's
// shared-memory index) report a full disk as an I/O error, with the system's reason beside it.
bool failedForWantOfRoom(sqlite3* db) {
    if (!db)
        return false;
    const int code = sqlite3_errcode(db) & 0xff;
    const int system = sqlite3_system_errno(db);
    return code == SQLITE_FULL || (code == SQLITE_IOERR && (system == ENOSPC || system == EDQUOT));
}

} // namespace

ServiceDatabase::ServiceDatabase(const QString& path) : m_path(path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        close(QStringLiteral("it does not open (") + QString::fromUtf8(sqlite3_errmsg(m_db)) + ')');
        return;
    }
    sqlite3_busy_timeout(m_db, kBusyTimeoutMilliseconds);
    bool ok = exec("PRAGMA journal_mode=WAL") && exec("PRAGMA synchronous=NORMAL");
    for (const char* sql : kSchema)
        ok = ok && exec(sql);
    ok = ok && dropEarlierTokens();
    if (!ok) {
        close(QStringLiteral("it cannot be prepared (") + QString::fromUtf8(sqlite3_errmsg(m_db)) + ')');
        return;
    }
    const QString problem = shapeProblem();
    if (!problem.isEmpty())
        close(problem);
}

bool ServiceDatabase::dropEarlierTokens() {
    bool found = false;
    {
        sql::SqliteStatement table(
            m_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'facebook_tokens'");
        if (!table.isValid())
            return false;
        found = table.step();
    }
    if (!found)
        return true;
    // Files of earlier versions kept the Facebook stand-in's access tokens; the service keeps none. Their
    // pages are zeroed as they are freed and the log is folded into the file, so no copy stays behind.
    const bool dropped = exec("PRAGMA secure_delete = ON") && exec("DROP TABLE facebook_tokens") &&
                         exec("PRAGMA wal_checkpoint(TRUNCATE)");
    exec("PRAGMA secure_delete = OFF");
    return dropped;
}

QString ServiceDatabase::shapeProblem() {
    for (const char* probe : kShape) {
        sql::SqliteStatement statement(m_db, probe);
        if (!statement.isValid())
            return QStringLiteral("its tables have another shape (") +
                   QString::fromUtf8(sqlite3_errmsg(m_db)) + ')';
    }
    return {};
}

void ServiceDatabase::close(const QString& problem) {
    m_problem = problem;
    m_problemIsFullDisk = failedForWantOfRoom(m_db);
    platform::log(QStringLiteral("Cloud service: cannot use its data file ") + m_path + QStringLiteral(": ") +
                  problem);
    m_statements.clear();
    sqlite3_close(m_db);
    m_db = nullptr;
}

CloudError ServiceDatabase::failure() const {
    if (!m_db) {
        const QString description =
            QStringLiteral("The service's data file cannot be used: ") + m_problem + QLatin1Char('.');
        if (m_problemIsFullDisk)
            return CloudError::storageFull(description + QStringLiteral(" The disk is full."));
        return {CloudError::Code::Unavailable, description};
    }
    const int code = sqlite3_errcode(m_db);
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE)
        return CloudError::unavailable();
    if (failedForWantOfRoom(m_db))
        return CloudError::storageFull(QStringLiteral("The service's data file failed: the disk is full."));
    return {CloudError::Code::Unavailable, QStringLiteral("The service's data file failed: ") +
                                               QString::fromUtf8(sqlite3_errmsg(m_db)) + '.'};
}

ServiceDatabase::~ServiceDatabase() {
    m_statements.clear();
    if (m_db)
        sqlite3_close(m_db);
}

bool ServiceDatabase::exec(const char* sql) {
    return platform::sql::execute(m_db, sql) == SQLITE_OK;
}

void ServiceDatabase::rollback() {
    // A full disk or an I/O error ends the transaction inside SQLite already; a ROLLBACK then would only put
    // "no transaction is active" in place of the failure's own message, which the caller reports next.
    if (!sqlite3_get_autocommit(m_db))
        exec("ROLLBACK");
}

QByteArray ServiceDatabase::secret(const QString& name) {
    // Every process sharing the file must use the same secret: the first one stores it.
    auto insert = statement("INSERT OR IGNORE INTO secrets(name, value) VALUES(?1, ?2)");
    if (!insert || !insert->bind(1, name).bind(2, RandomIdentifier::bytes(32)).run())
        return {};
    auto select = statement("SELECT value FROM secrets WHERE name = ?1");
    if (!select || !select->bind(1, name).step())
        return {};
    return select->blob(0);
}

ServiceDatabase::Statement ServiceDatabase::statement(const char* sql) {
    if (!m_db)
        return Statement(nullptr);
    auto& slot = m_statements[sql];
    if (!slot)
        slot = std::make_unique<platform::sql::SqliteStatement>(m_db, sql);
    if (!slot->isValid())
        return Statement(nullptr);
    slot->reset();
    return Statement(slot.get());
}

qint64 ServiceDatabase::dataVersion() {
    Statement st = statement("PRAGMA data_version");
    return st && st->step() ? st->integer(0) : -1;
}

ServiceDatabase::Transaction::Transaction(ServiceDatabase& db, bool write) : m_db(db) {
    if (!db.m_db)
        return;
    if (db.m_inTransaction) {
        m_active = true;
        return;
    }
    // Immediate: the write lock is taken before anything is read, so checks and writes see one state.
    if (db.exec(write ? "BEGIN IMMEDIATE" : "BEGIN")) {
        db.m_inTransaction = true;
        m_active = true;
        m_owner = true;
    }
}

ServiceDatabase::Transaction::~Transaction() {
    if (m_owner && m_db.m_inTransaction) {
        m_db.rollback();
        m_db.m_inTransaction = false;
    }
}

bool ServiceDatabase::Transaction::commit() {
    if (!m_active)
        return false;
    if (!m_owner)
        return true;
    const bool ok = m_db.exec("COMMIT");
    if (!ok)
        m_db.rollback();
    m_db.m_inTransaction = false;
    m_owner = false;
    return ok;
}

} // namespace platform::cloud
