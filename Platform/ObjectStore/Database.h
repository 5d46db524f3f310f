#pragma once

#include "Platform/ObjectStore/Predicate.h"
#include "Platform/ObjectStore/Schema.h"
#include "Platform/ObjectStore/StoreError.h"
#include "Platform/ObjectStore/Value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform::sql {
class SqliteStatement;
}

namespace platform::store {

namespace internal {
struct FileTurn;
}

// One stored object: its place in stored (insertion) order and its values in the order of its schema's
// fields.
struct Object {
    qint64 rowId = 0;
    std::vector<Value> values;
};

struct Sort {
    QString field;
    bool ascending = true;
};

struct Query {
    QString className;
    std::optional<Predicate> where; // none: every object
    std::optional<Sort> sort;       // none: stored order; ties always keep stored order
    std::optional<int> limit;
    bool withBytes = false; // Bytes fields stay absent unless asked for (see Database::bytes)
};

struct OpenOptions {
    QString path;
    QByteArray key; // the application key; empty opens the file without encryption
    bool readOnly = true;
    quint64 schemaVersion = 1;
    bool compactOnOpen = false;
    std::vector<Schema> schemas; // the classes the file holds
    // Writable files only: commits go to a write-ahead log that is flushed to disk at checkpoints, not at
    // every commit. A power cut may lose the last commits but never damages the file; a commit costs no disk
    // flush. Such files count their commits, so that a log older than the file is told from one a crash left.
    bool writeAheadLog = false;
    // How long an operation waits for another connection's lock before it fails as busy.
    int busyTimeoutMilliseconds = 5000;
    // Writable files kept with a log only: this connection is the only one to the file while it is open (one
    // program per home). Where the disk has no room for the log's index, the index is then kept in this
    // process's memory and the file opens all the same (see logIndexInMemory); no other connection can use
    // the file until this one closes.
    bool onlyConnection = false;
    // Reads every page once while opening (SQLCipher checks each page's MAC, SQLite the structure), so that a
    // damaged file is refused at once rather than answering empty reads later. Costs one read of the file.
    bool verifyEveryPage = false;
};

// What was read of one class from a file that does not read whole.
struct Salvaged {
    QString className;
    qint64 kept = 0;
    // Counted against what the class's indexes hold; absent when that cannot be told (no index of the class
    // reads, or an index and the table do not agree: one of them went back to an earlier state).
    std::optional<qint64> lost;
};

// A file replaced by what still read of it: where it lies now (its log files beside it, as `-wal` and `-shm`
// after the name), and what was kept and could not be read, class by class.
struct Replacement {
    QString keptAs;
    std::vector<Salvaged> classes;
    bool nothingRead = false; // the file's tables did not read under the key: nothing of it was kept
};

// The steps of a replacement, for tests that stop one as a kill would (see setReplacementStepHook).
enum class ReplacementStep { Record, MoveLog, MoveLogIndex, MoveFile, PutInPlace, Forget };

class WriteTransaction;

// An open encrypted database file over SQLCipher. Never throws: failures answer false, absent or empty.
// Used on the thread that opened it only.
class Database {
public:
    // Opens the file, or answers null without side effects when the key is wrong, the file is missing,
    // unreadable or damaged, or its schema version differs. A writable file that does not exist is created
    // empty with the schema version. `error` receives the cause and the reason.
    //
    // A write-ahead log found beside a writable file is verified, with the file and without it, before
    // anything may write it into the file: by looks that read both where they lie, change nothing and need no
    // room on any disk nor a temporary folder. A log under which the file does not read, or that ends at fewer
    // commits than the file alone holds, belongs to another file or an earlier time: it is set aside (renamed,
    // kept) and logged, when the file alone verifies. Otherwise both stay as they were; a log that cannot be
    // looked at refuses the open with its cause. Writable connections of this process to one file open and
    // close one at a time, so a log is never judged while a closing connection writes it into the file.
    //
    // A writable file that an earlier version wrote under the key of its derivation (see rawKeyFor) is
    // opened under that key and rekeyed in place, once; a file opened read-only is not (such files are
    // rebuilt, not migrated).
    static std::unique_ptr<Database> open(const OpenOptions& options, StoreError& error);
    static std::unique_ptr<Database> open(const OpenOptions& options, QString* error = nullptr);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& path() const { return m_path; }
    // Opened with its log's index in memory, for want of room on the disk for it (see
    // OpenOptions::onlyConnection): the disk was full when the file opened.
    bool logIndexInMemory() const { return m_logIndexInMemory; }
    const Schema* schema(const QString& className) const;

    std::vector<Object> objects(const Query& query) const;
    std::optional<Object> first(const Query& query) const;
    qint64 count(const QString& className, const std::optional<Predicate>& where = std::nullopt) const;
    // One Bytes field of one object, read when needed (pictures are loaded only when shown).
    std::optional<QByteArray> bytes(const QString& className, qint64 rowId, const QString& field) const;

    // Runs the work in one transaction; commits when it answers true and every operation succeeded,
    // else rolls back. Answers whether the transaction was committed.
    bool write(const std::function<bool(WriteTransaction&)>& work);

    // Adds to this file, in one transaction, every object of its classes that still reads in the file that
    // `from` names, opened read-only under its key and left unchanged (its log included). Each class is read
    // in stored order; where a read fails part way, the reading goes on at the first object past the damage.
    // The objects keep their stored order; one whose primary key was read before is left out. Answers what
    // was kept and what could not be read, class by class, or absent when the write did not commit.
    std::optional<std::vector<Salvaged>> addReadableObjects(const OpenOptions& from);

    // Replaces the file that `options` names (a writable file that does not read whole) with a new one
    // holding every object that still reads of it, read together with its log. The file and its log files
    // are kept aside, unchanged and together, under `nameBeside(path, what)`. A record of the replacement is
    // written before the first rename, so that a process stopped at any point leaves what
    // finishReplacement finishes or undoes; once the new file is in place, the record is kept beside it as
    // what is still to be told, until replacementTold. Answers the replacement, or absent (and why) when the
    // file stays as it was or the replacement is left for the next finishReplacement. An earlier replacement
    // not yet told is told with it: the counts answered and kept are this one's, with what the earlier one
    // lost added (unknown where either does not know).
    static std::optional<Replacement> replaceWithReadable(const OpenOptions& options, const QString& what,
                                                          StoreError& error);
    // Finishes a replacement of the file that a stopped process left, before the file is opened, and
    // answers the replacement still to be told: finished now, or earlier and not yet told. A file kept aside
    // that is no longer there does not keep a replacement whose new file is in place from being finished.
    // `error` tells of one that cannot be finished now; the file must not be opened then (it may be aside,
    // its replacement not yet in place).
    static std::optional<Replacement> finishReplacement(const QString& path, StoreError& error);
    // The replacement of the file has been told: finishReplacement answers it no more.
    static void replacementTold(const QString& path);

    // Reads and writes that fail because of the file (not a query naming a class the file lacks) are logged,
    // kept as the last error and handed to the handler. Work that answers false is no failure.
    const StoreError& lastError() const { return m_lastError; }
    void setErrorHandler(std::function<void(const StoreError&)> handler) {
        m_errorHandler = std::move(handler);
    }

    // The SQLite connection handle, for tools that need it (such as benchmarks comparing raw queries).
    void* nativeHandle() const { return m_db; }

private:
    friend class WriteTransaction;
    Database() = default;
    // `tablesRead` (optional) tells whether the list of the file's tables read under the key at all.
    std::optional<std::vector<Salvaged>> addReadableObjects(const OpenOptions& from, bool* tablesRead);
    // Records, logs and hands on a failure.
    void failed(const StoreError& error) const;
    // A read that failed with SQLite's result code; failures of the query rather than the file stay silent.
    void readFailed(int resultCode) const;

    QString m_path;
    void* m_db = nullptr; // sqlite3*
    bool m_readOnly = true;
    std::vector<Schema> m_schemas;
    mutable StoreError m_lastError;
    std::function<void(const StoreError&)> m_errorHandler;
    bool m_countsCommits = false;
    bool m_logIndexInMemory = false;
    std::shared_ptr<internal::FileTurn> m_turn; // a writable connection's (see internal::FileTurn)
    bool m_writing = false;
    mutable bool m_readFailedInWrite = false;
};

class WriteTransaction {
public:
    // Adds a new object; values in schema field order (missing trailing values take the defaults).
    bool add(const QString& className, const std::vector<Value>& values);
    // Changes the named fields of the object with the given primary key.
    bool update(const QString& className, const QString& primaryKey,
                const std::vector<std::pair<QString, Value>>& changes);
    bool remove(const QString& className, const QString& primaryKey);
    // Deletes every object of every class of the file.
    bool removeAll();

    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;

private:
    friend class Database;
    explicit WriteTransaction(Database& db);
    // Spoils the transaction with the first failure: SQLite's result code, or none for a request that cannot
    // be carried out (an unknown class, a value of the wrong type).
    void fail(int resultCode);
    // Statements are prepared at their first use in the transaction and reused after that, so that many
    // like writes (a graded exam's answers) neither build their text nor prepare it again. One is known by
    // what it does: its verb, its class and, for an update, the fields it changes.
    enum class Verb { Insert, Update, Exists, Remove };
    struct Prepared {
        Verb verb;
        QString className;
        std::vector<QString> fields;
        std::unique_ptr<sql::SqliteStatement> statement;
    };
    // The statement prepared for the verb, class and changed fields; null when there is none yet.
    sql::SqliteStatement* prepared(Verb verb, const QString& className,
                                   const std::vector<std::pair<QString, Value>>& changes = {});
    // Prepares the text as the statement of the verb, class and changed fields.
    sql::SqliteStatement& prepare(Verb verb, const QString& className, const QByteArray& sql,
                                  const std::vector<std::pair<QString, Value>>& changes = {});
    Database& m_db;
    bool m_failed = false;
    int m_resultCode = 0;
    std::vector<Prepared> m_prepared;
};

// The file key: one HKDF-SHA256 of the application key, salted with the app's store salt (AppNames), derived
// once per process (not once per file); the content builder and the app use the same derivation. Earlier
// versions used PBKDF2-HMAC-SHA512 with 64000 rounds. Exposed for tools and benchmarks; empty when it cannot
// be derived.
QByteArray rawKeyFor(const QByteArray& applicationKey);

// A free name beside the file that tells what it is and since when it lies there, for a file kept aside:
// `<path>.<what>-<yyyyMMdd-HHmmss>`, numbered when that name (or its log's) is taken.
QString nameBeside(const QString& path, const QString& what);

// Called before each step of a replacement; answering true stops it there, as a kill would, leaving the files
// as they are. An empty function restores the plain behaviour.
void setReplacementStepHook(std::function<bool(ReplacementStep)> hook);

} // namespace platform::store
