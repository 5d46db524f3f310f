#pragma once

#include <QString>

struct sqlite3;

namespace platform::store::logview {

// How much of the log a look sees.
constexpr qint64 kFileAlone = 0;
constexpr qint64 kWholeLog = -1;

// Opens a read-only connection to the database file that sees the first `logBytes` bytes of its write-ahead
// log (kFileAlone: none of it; kWholeLog: all of it). The look changes nothing and needs no room on any disk
// nor a temporary folder: the file and its log are read where they are, the log's index is kept in this
// process's memory (never in the shared-memory file beside the log), and nothing is written, truncated or
// deleted through it. So a log can be judged beside its file on a full disk, without being moved away from
// it. One look at a file at a time. Answers SQLite's result code; `db` receives the handle even when opening
// fails (close it with sqlite3_close_v2).
int open(const QString& path, qint64 logBytes, sqlite3** db);

} // namespace platform::store::logview
