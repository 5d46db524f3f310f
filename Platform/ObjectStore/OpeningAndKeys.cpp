// Opening a file and its keys: the file key's derivations (the current one, and the earlier one under which
// a history written by earlier builds is opened once and rekeyed), the connection with the key applied, the
// checks and the tables of a file being opened, and Database::open, which has a log left beside the file
// judged first (LeftoverLog.cpp).
#include "Platform/ObjectStore/Database.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Log.h"
#include "Platform/ObjectStore/DatabaseInternal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QPasswordDigestor>
#include <QStorageInfo>

#include <openssl/evp.h>
#include <openssl/kdf.h>

#include <algorithm>
#include <limits>
#include <utility>

namespace platform::store {

using namespace internal;

namespace {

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

// The key as SQLCipher takes a raw key (no derivation of its own). Callers wipe it after use.
QByteArray keySpecFor(const QByteArray& rawKey) {
    return "x'" + rawKey.toHex() + '\'';
}

} // namespace

namespace internal {

// Checks an open file and readies it; answers why it cannot be used, or no error. A file without tables at
// schema version 0 holds nothing (it never committed its tables): a writable one is made new, a read-only one
// is refused; `holdsNothing` (optional) tells of one. A file read through is read before anything is written
// into it.
StoreError prepareFile(sqlite3* db, const OpenOptions& options, bool* holdsNothing) {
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

// A connection to the file with the key applied; `error` tells why it cannot be used. With `logBytes`, a
// read-only look at the file that sees that much of its log (see logview::open).
ConnectionHandle connect(const OpenOptions& options, bool readOnly, StoreError& error,
                         Derivation derivation,
                         std::optional<qint64> logBytes) {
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
StoreError verifyReadOnly(const OpenOptions& options, Derivation derivation, CommitTie* tie,
                          bool* holdsNothing, qint64 logBytes) {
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

std::shared_ptr<FileTurn> fileTurn(const QString& path) {
    static QMutex mutex;
    static QHash<QString, std::weak_ptr<FileTurn>> files;
    // One file reached through a linked folder, or spelled with "..", has one turn. A file not made yet is
    // named within its folder, as it will be once it is.
    const QFileInfo file(path);
    QString key = file.canonicalFilePath();
    if (key.isEmpty()) {
        const QString folder = file.absoluteDir().canonicalPath();
        key = folder.isEmpty() ? file.absoluteFilePath() : QDir(folder).filePath(file.fileName());
    }
    const QMutexLocker lock(&mutex);
    std::weak_ptr<FileTurn>& entry = files[key];
    std::shared_ptr<FileTurn> turn = entry.lock();
    if (!turn) {
        turn = std::make_shared<FileTurn>();
        entry = turn;
    }
    return turn;
}

} // namespace internal

namespace {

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

// Connects the file, checks and readies it; with `indexInMemory`, the log's index is kept in this process's
// memory rather than in the shared-memory file beside the log (see OpenOptions::onlyConnection).
ConnectionHandle connectAndPrepare(const OpenOptions& options, bool existed, Derivation derivation,
                                   bool indexInMemory, StoreError& reason) {
    ConnectionHandle db = connect(options, options.readOnly, reason, derivation);
    const bool logged = options.writeAheadLog && !options.readOnly;
    int code = SQLITE_OK;
    // Only before the first read of a file kept with a log: SQLite then never makes the shared-memory index.
    if (!reason.isError() && indexInMemory && !exec(db.get(), "PRAGMA locking_mode = EXCLUSIVE", &code))
        reason = sqliteError(QStringLiteral("cannot keep the log's index in memory"), code);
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
    ConnectionHandle db = connectAndPrepare(options, existed, derivation, false, reason);
    // The disk has no room for the log's index (32 KB, made at the first read): the file is opened with the
    // index in memory, and what it holds reads. Its writes take room on the disk as before, and fail while
    // there is none.
    if (!db && reason.cause == Cause::DiskFull && existed && options.onlyConnection && options.writeAheadLog &&
        !options.readOnly) {
        StoreError inMemory;
        db = connectAndPrepare(options, existed, derivation, true, inMemory);
        if (db) {
            platform::log(QStringLiteral("Object store: no room for the log's index (%1); %2 is open with the "
                                         "index in memory")
                              .arg(reason.message, options.path));
            reason = {};
        }
    }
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

} // namespace

QByteArray rawKeyFor(const QByteArray& applicationKey) {
    return derivedKey(applicationKey, Derivation::Current);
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
    // A writable connection opens in the file's turn (see FileTurn): whether it exists is told in it too.
    std::shared_ptr<FileTurn> turnOfFile;
    std::unique_lock<std::mutex> turn;
    if (!options.readOnly) {
        turnOfFile = fileTurn(options.path);
        turn = std::unique_lock<std::mutex>(turnOfFile->mutex);
    }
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
    database->m_turn = std::move(turnOfFile);
    if (options.onlyConnection && options.writeAheadLog && !options.readOnly) {
        SqliteStatement mode(connection(database->m_db), "PRAGMA locking_mode");
        database->m_logIndexInMemory = mode.step() && mode.text(0) == QLatin1String("exclusive");
    }
    return database;
}

} // namespace platform::store
