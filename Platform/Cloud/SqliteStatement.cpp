/*
 * Wraps one prepared statement. Each bind returns the statement so binds can be chained, and any
 * SQLite error sets m_failed. Once m_failed is set, step and run refuse to go on. reset clears the
 * run and the flag so the statement can be used again. The column readers read the row that the
 * last step returning true produced.
 */
#include "Platform/Cloud/SqliteStatement.h"

#include <sqlite3.h>

namespace platform::cloud {

SqliteStatement::SqliteStatement(sqlite3* db, const char* sql) {
    // A null db or a failed prepare leaves m_statement null. After that, binds are ignored, step
    // answers false and run answers false.
    if (db && sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement& SqliteStatement::bind(int index, const QString& value) {
    const QByteArray utf8 = value.toUtf8();
    if (m_statement &&
        sqlite3_bind_text(m_statement, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT))
        m_failed = true;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, qint64 value) {
    if (m_statement && sqlite3_bind_int64(m_statement, index, value))
        m_failed = true;
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, const QByteArray& value) {
    // An empty blob is still a blob, not null.
    if (m_statement && sqlite3_bind_blob(m_statement, index, value.constData() ? value.constData() : "",
                                         int(value.size()), SQLITE_TRANSIENT))
        m_failed = true;
    return *this;
}

bool SqliteStatement::step() {
    // After any failure no further rows are read until reset.
    if (!m_statement || m_failed)
        return false;
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_ROW)
        return true;
    // Only SQLITE_DONE counts as a normal end; any other code marks the run failed.
    if (rc != SQLITE_DONE)
        m_failed = true;
    return false;
}

bool SqliteStatement::run() {
    while (step()) {
    }
    // A statement that never prepared counts as a failure even though no step failed.
    return m_statement && !m_failed;
}

void SqliteStatement::reset() {
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
    // The flag is cleared even without a statement. run still answers false through the
    // m_statement check.
    m_failed = false;
}

QString SqliteStatement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    // The text pointer is fetched before sqlite3_column_bytes so the byte count is the UTF-8
    // length. A NULL column gives a null QString.
    return bytes ? QString::fromUtf8(bytes, sqlite3_column_bytes(m_statement, column)) : QString();
}

qint64 SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

QByteArray SqliteStatement::blob(int column) const {
    const void* bytes = sqlite3_column_blob(m_statement, column);
    return bytes ? QByteArray(static_cast<const char*>(bytes), sqlite3_column_bytes(m_statement, column))
                 : QByteArray();
}

bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace platform::cloud
