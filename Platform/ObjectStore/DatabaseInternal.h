#pragma once

// Private to the object store's own files (Database.cpp and the files of its subjects beside it): the
// connection to a file and its key, SQLite's results as the store's errors, values to and from columns, and the
// count of commits that ties a log to its file. Callers of the store use Database.h.

#include "Platform/ObjectStore/Database.h"
#include "Platform/ObjectStore/LogView.h"
#include "Platform/Sql/SqliteStatement.h"

#include <QByteArray>
#include <QString>

#include <sqlite3.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::store::internal {

using platform::sql::SqliteStatement;
using Cause = StoreError::Cause;

// Files kept with a write-ahead log count their commits here, so that a log older than the file can be told
// from the log a crash left. The dot keeps the name apart from every class name.
constexpr const char* kCommitsTable = "\"store.commits\"";

inline sqlite3* connection(void* db) {
    return static_cast<sqlite3*>(db);
}

// Parameters are numbered from 1.
bool bindValue(SqliteStatement& st, int index, const Value& value);
bool bindAll(SqliteStatement& st, const std::vector<const Value*>& values);

// SQLite's result code of a failure, with the system's own cause where SQLite reports less (see Database.cpp).
int withSystemCause(sqlite3* db, int resultCode);
// `code` (optional) receives SQLite's result code.
bool exec(sqlite3* db, const QByteArray& sql, int* code = nullptr);
std::optional<qint64> queryInt(sqlite3* db, const QByteArray& sql, int* code = nullptr);

QString causeText(Cause cause);
// What was being done, the cause in words and SQLite's own words for the result code.
StoreError sqliteError(const QString& doing, int resultCode);
// Failures that say something about the file rather than about the query.
bool isFileFailure(int resultCode);

QByteArray quoted(const QString& identifier);
Value readValue(const SqliteStatement& st, int column, const Field& field);
bool hasPrimaryKey(const Schema& schema);

bool countsCommits(const OpenOptions& options);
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

std::optional<CommitTie> commitTie(sqlite3* db);
bool countCommit(sqlite3* db, int* code);

struct ConnectionCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using ConnectionHandle = std::unique_ptr<sqlite3, ConnectionCloser>;

// How the file key comes from the application key: the current derivation, or the one of earlier builds,
// under which a history written by them is opened once and rekeyed.
enum class Derivation { Current, Earlier };

// A connection to the file with the key applied; `error` tells why it cannot be used. With `logBytes`, a
// read-only look at the file that sees that much of its log (see logview::open).
ConnectionHandle connect(const OpenOptions& options, bool readOnly, StoreError& error,
                         Derivation derivation = Derivation::Current,
                         std::optional<qint64> logBytes = std::nullopt);
// Checks an open file and readies it; answers why it cannot be used, or no error (see OpeningAndKeys.cpp).
StoreError prepareFile(sqlite3* db, const OpenOptions& options, bool* holdsNothing = nullptr);
// Looks at the file with `logBytes` of its log and reads all of it; `tie` receives where it stands in its run
// of commits (see OpeningAndKeys.cpp).
StoreError verifyReadOnly(const OpenOptions& options, Derivation derivation, CommitTie* tie = nullptr,
                          bool* holdsNothing = nullptr, qint64 logBytes = logview::kWholeLog);

// Verifies a log left beside a writable file before the file is opened for writing (see LeftoverLog.cpp).
StoreError verifyLeftoverLog(const OpenOptions& options, Derivation derivation);

// The turn of a file that this process opens and closes writable connections to: each opens and closes in
// it. The last connection to close writes its log into the file and removes it; a connection opening at the
// same time judged that log as one left behind while it changed, took it for another copy's and set it aside
// (with the commits in it) or refused the open.
struct FileTurn {
    std::mutex mutex;
};
// The turn of the file at the path, shared by every writable connection to it.
std::shared_ptr<FileTurn> fileTurn(const QString& path);

} // namespace platform::store::internal
