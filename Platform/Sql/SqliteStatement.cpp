/*
 * Wraps one sqlite3_stmt with a sticky failure. The first prepare, bind or step that fails sets
 * m_failed and the error code; step then returns false without running, and only reset clears the
 * failure. The column getters read the current row and are meaningful only after step has returned
 * true.
 */
#include "Platform/Sql/SqliteStatement.h"

#include <sqlite3.h>

namespace platform::sql {

namespace {

// Each connection's page cache would otherwise start with one bulk allocation of many pages, every one of them
// touched at the connection's first read: the launch's nine connections paid for fresh memory they mostly
// never use. Pages are then allocated as they are needed. SQLite takes this only before it initialises, so
// it is given when the library is loaded; should SQLite be running already, nothing changes.
[[maybe_unused]] const int kPageCacheConfigured = sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, 0);

} // namespace

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    prepare(db, sql, -1);
}

SqliteStatement::SqliteStatement(sqlite3* db, const QByteArray& sql) {
    prepare(db, sql.constData(), int(sql.size()));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::prepare(sqlite3* db, const char* sql, int size) {
    // A null connection fails with SQLITE_MISUSE without calling SQLite. A size of -1 makes SQLite
    // read the text up to its terminating NUL.
    const int rc = db ? sqlite3_prepare_v2(db, sql, size, &m_statement, nullptr) : SQLITE_MISUSE;
    if (rc != SQLITE_OK) {
        // sqlite3_finalize accepts a null statement, so this holds whatever prepare left behind.
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        m_failed = true;
        m_errorCode = rc;
    }
}

SqliteStatement& SqliteStatement::check(int rc) {
    // Only the first error is kept; later failures do not overwrite errorCode.
    if (rc != SQLITE_OK && !m_failed) {
        m_failed = true;
        m_errorCode = rc;
    }
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QString& value) {
    return bindText(index, value.toUtf8());
}

SqliteStatement& SqliteStatement::bindText(int index, const QByteArray& utf8) {
    if (!m_statement)
        return *this;
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which matters because bind(QString) passes a
    // temporary from toUtf8 that dies after this call.
    return check(sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT));
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    return m_statement ? check(sqlite3_bind_int64(m_statement, index, value)) : *this;
}

SqliteStatement& SqliteStatement::bind(int index, double value) {
    return m_statement ? check(sqlite3_bind_double(m_statement, index, value)) : *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& value) {
    if (!m_statement)
        return *this;
    // SQLite binds NULL for a null blob pointer, so a null array's data is replaced by "". A
    // zero-length blob is bound instead.
    return check(sqlite3_bind_blob(m_statement, index, value.constData() ? value.constData() : "",
                                   int(value.size()), SQLITE_TRANSIENT));
}

SqliteStatement& SqliteStatement::bindNull(int index) {
    return m_statement ? check(sqlite3_bind_null(m_statement, index)) : *this;
}

bool SqliteStatement::step() {
    // A statement that failed to prepare or bind never runs.
    if (!m_statement || m_failed)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // SQLITE_DONE ends the rows without being a failure; any other code is recorded.
    if (rc != SQLITE_DONE)
        check(rc);
    return false;
}

bool SqliteStatement::run() {
    // Every row is stepped past and discarded.
    while (step()) {
    }
    return !m_failed;
}

void SqliteStatement::reset() {
    if (!m_statement)
        return;
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
    // Clearing the failure lets a statement be reused after a failed bind or step.
    m_failed = false;
    m_errorCode = SQLITE_OK;
}

QString SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // sqlite3_column_bytes is called after sqlite3_column_text, so it gives the UTF-8 length. A
    // NULL column gives a null QString.
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

QByteArray SqliteStatement::blob(int column) const {
    const void* bytes = sqlite3_column_blob(m_statement, column);
    // A zero-length blob also comes back as a null pointer and gives the same empty array as NULL;
    // isNull tells the two apart.
    return bytes ? QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column))
                 : QByteArray();
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

} // namespace platform::sql
