#pragma once

#include <QByteArray>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::sql {

// One prepared SQLite statement (RAII), shared by the object store and the service stand-in. Values are
// always bound, never spliced into the text. A text that does not prepare or a value that does not bind makes
// the statement failed: it then runs nothing, and errorCode() tells why.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    SqliteStatement(sqlite3* db, const QByteArray& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool isValid() const { return m_statement != nullptr; }

    // Parameters count from 1, as in SQLite.
    SqliteStatement& bind(int index, const QString& value);
    SqliteStatement& bindText(int index, const QByteArray& utf8);
    SqliteStatement& bind(int index, qint64 value);
    SqliteStatement& bind(int index, double value);
    // An empty byte array is still a blob, not null.
    SqliteStatement& bind(int index, const QByteArray& value);
    SqliteStatement& bindNull(int index);

    // True when a row is ready; false when done or failed (see failed()).
    bool step();
    // Runs to the end; true when it finished without an error.
    bool run();
    bool failed() const { return m_failed; }
    // SQLite's result code of the failure (a prepare, a bind or a step); SQLITE_OK while nothing failed.
    int errorCode() const { return m_errorCode; }
    // Ends the run (releasing its read lock) and clears the bindings, ready for the next use.
    void reset();

    QString text(int column) const;
    qint64 integer(int column) const;
    double real(int column) const;
    QByteArray blob(int column) const;
    bool isNull(int column) const;

private:
    void prepare(sqlite3* db, const char* sql, int size);
    SqliteStatement& check(int rc);

    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
    int m_errorCode = 0;
};

// Runs SQL text that answers no rows; SQLite's result code.
int execute(sqlite3* db, const char* sql);

} // namespace platform::sql
