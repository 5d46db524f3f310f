#include "Platform/Cloud/FileStore.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/ValueCodec.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SafeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <QThreadPool>

#include <algorithm>

namespace platform::cloud {

namespace {

CloudError noSuchFile(const QString& path) {
    return CloudError::notFound(QStringLiteral("Object '%1' does not exist.").arg(path));
}

// Where the store's folder ends in the file addresses that earlier versions handed out.
constexpr QLatin1String kEarlierFolder("/CloudService/Files/");

} // namespace

// The first look for files left without a document comes a while after the start, never in its way.
constexpr double kFirstSweepSeconds = 30;

FileStore::FileStore(QString root, ServiceDatabase& db, const ServiceConfiguration& configuration,
                     const ServiceLimits& limits, const AccessRules& rules, const AccountService& accounts)
    : m_root(std::move(root)), m_db(db), m_limits(limits), m_rules(rules), m_accounts(accounts),
      m_grantSeconds(configuration.uploadGrantSeconds),
      m_uploads(db, QStringLiteral("upload"), configuration.maxUploadsPerWindow,
                configuration.uploadWindowSeconds,
                QStringLiteral("Too many uploads; try again in a few minutes.")),
      m_checks(std::make_unique<QThreadPool>()) {
    m_checks->setMaxThreadCount(1);
    platform::Clock& clock = platform::Clock::current();
    if (m_db.isOpen() && !recordUpToDate())
        platform::log(QStringLiteral("File store: the record of named files is not up to date: %1")
                          .arg(m_db.failure().localizedDescription()));
    m_firstSweep = clock.start(kFirstSweepSeconds, false, [this] { sweepFrom({}); });
    m_sweeps = clock.start(std::max(m_grantSeconds, kFirstSweepSeconds), true, [this] { sweepFrom({}); });
}

FileStore::~FileStore() {
    // A look still running reads the rules and the bytes it was given; its answer is then dropped.
    m_checks->waitForDone();
}

std::optional<QString> FileStore::uploader(const QString& path) {
    auto select = m_db.statement("SELECT uploader FROM file_uploads WHERE path = ?1");
    if (!select || !select->bind(1, path).step())
        return std::nullopt;
    return select->text(0);
}

qint64 FileStore::nowMilliseconds() const {
    return m_clock.nowMilliseconds();
}

void FileStore::putData(const QByteArray& data, const QString& path, PutCompletion completion) {
    m_deferred.post([this, data, path, caller = m_accounts.currentUserID(),
                     completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error) {
            if (completion)
                completion(std::move(error), std::nullopt);
        };
        if (auto error = m_switches.takeFailure())
            return answer(error);
        if (auto error = m_limits.checkUpload(path, data))
            return answer(error);
        const QString target = QDir(m_root).filePath(path);
        if (auto error = m_rules.checkUpload(caller, path, data, QFileInfo::exists(target)))
            return answer(error);
        // Looked at first so that a spent budget costs no look at the contents; counted once stored.
        if (auto error = m_uploads.check(caller))
            return answer(error);
        // The contents are looked at off the main loop; the store writes once the look is done.
        m_checks->start([this, data, path, caller, completion] {
            QByteArray stored = data; // what the rules keep of it
            std::optional<CloudError> verdict = m_rules.checkUploadedBytes(path, stored);
            m_deferred.post([this, data = std::move(stored), path, caller, completion,
                             verdict = std::move(verdict)] {
                if (verdict) {
                    if (completion)
                        completion(verdict, std::nullopt);
                    return;
                }
                store(data, path, caller, completion);
            });
        });
    });
}

void FileStore::store(const QByteArray& data, const QString& path, const QString& caller,
                      const PutCompletion& completion) {
    auto answer = [&](std::optional<CloudError> error, std::optional<StorageMetadata> metadata) {
        if (completion)
            completion(std::move(error), std::move(metadata));
    };
    // Other uploads of the caller may have been stored while this one's contents were looked at.
    if (auto error = m_uploads.check(caller))
        return answer(error, std::nullopt);
    // Written aside, then moved into place; the move fails rather than replace a file that appeared
    // meanwhile (this process's or another's).
    const QString target = QDir(m_root).filePath(path);
    QDir().mkpath(QFileInfo(target).absolutePath());
    // In the shape of the program's temporaries, which a start removes when an upload was killed mid-write.
    QTemporaryFile temporary(platform::safefile::temporaryTemplate(target));
    temporary.setAutoRemove(true);
    if (!temporary.open() || temporary.write(data) != data.size() || !temporary.flush()) {
        if (temporary.error() == QFileDevice::ResourceError) // no room left on the disk
            return answer(CloudError::storageFull(QStringLiteral("The file store failed: the disk is full.")),
                          std::nullopt);
        return answer(CloudError::unavailable(), std::nullopt);
    }
    // The file's time is its upload's on the store's clock, which its grant counts from.
    temporary.setFileTime(QDateTime::fromMSecsSinceEpoch(nowMilliseconds(), Qt::UTC),
                          QFileDevice::FileModificationTime);
    temporary.close();
    if (!QFile::rename(temporary.fileName(), target))
        return answer(m_rules.checkUpload(caller, path, data, true).value_or(CloudError::unavailable()),
                      std::nullopt);
    // Without the record only the maker's rules for unknown uploaders apply to the file later.
    auto record = m_db.statement("INSERT OR REPLACE INTO file_uploads(path, uploader) VALUES(?1, ?2)");
    auto unclaimed = m_db.statement("INSERT OR IGNORE INTO unclaimed_uploads(path) SELECT ?1 "
                                    "WHERE NOT EXISTS (SELECT 1 FROM file_claims WHERE path = ?1)");
    if (!record || !record->bind(1, path).bind(2, caller).run() || !unclaimed ||
        !unclaimed->bind(1, path).run())
        platform::log(QStringLiteral("File store: the uploader of %1 is not recorded: %2")
                          .arg(path, m_db.failure().localizedDescription()));
    m_uploads.spend(caller);
    answer(std::nullopt, StorageMetadata{path, data.size(), QStringLiteral("image/jpeg"), Timestamp::now(),
                                         addressOf(path)});
}

QStringList FileStore::namedIn(const QString& collection, const Fields& fields) const {
    QStringList named;
    for (const QString& field : m_rules.fileFields(collection)) {
        const auto value = fields.find(field);
        const std::optional<QString> text = value == fields.end() ? std::nullopt : value->second.text();
        if (!text || text->isEmpty())
            continue;
        named << *text;
        // Resolved as a reader resolves the address: escapes decoded, the path cleaned.
        if (const std::optional<QString> path = pathOf(QUrl(*text)))
            named << *path;
    }
    named.removeDuplicates();
    return named;
}

bool FileStore::claim(const QString& collection, const QString& id, const Fields* fields) {
    QStringList was;
    {
        auto select = m_db.statement("SELECT path FROM file_claims WHERE collection = ?1 AND id = ?2");
        if (!select)
            return false;
        select->bind(1, collection).bind(2, id);
        while (select->step())
            was << select->text(0);
        if (select->failed())
            return false;
    }
    auto drop = m_db.statement("DELETE FROM file_claims WHERE collection = ?1 AND id = ?2");
    if (!drop || !drop->bind(1, collection).bind(2, id).run())
        return false;
    const QStringList named = fields ? namedIn(collection, *fields) : QStringList();
    for (const QString& path : named) {
        auto claim =
            m_db.statement("INSERT OR IGNORE INTO file_claims(path, collection, id) VALUES(?1, ?2, ?3)");
        auto claimed = m_db.statement("DELETE FROM unclaimed_uploads WHERE path = ?1");
        if (!claim || !claim->bind(1, path).bind(2, collection).bind(3, id).run() || !claimed ||
            !claimed->bind(1, path).run())
            return false;
    }
    for (const QString& path : was) {
        if (named.contains(path))
            continue;
        // An upload the last document naming it lets go is the sweep's again.
        auto released = m_db.statement(
            "INSERT OR IGNORE INTO unclaimed_uploads(path) SELECT ?1 WHERE "
            "EXISTS (SELECT 1 FROM file_uploads WHERE path = ?1) AND "
            "NOT EXISTS (SELECT 1 FROM file_claims WHERE path = ?1)");
        if (!released || !released->bind(1, path).run())
            return false;
    }
    return true;
}

bool FileStore::recordNamedFiles(const QString& collection, const QString& id, const Fields* fields,
                                 qint64 change) {
    if (!claim(collection, id, fields))
        return false;
    // The record holds this write; it stays behind (and the sweep waits) when a write it never saw came
    // before, until the next start brings it up to date.
    auto mark = m_db.statement("UPDATE claims_through SET seq = ?1 WHERE seq >= ?1 - 1");
    return mark && mark->bind(1, change).run();
}

bool FileStore::claimEach(const std::vector<std::pair<QString, QString>>& documents) {
    for (const auto& [collection, id] : documents) {
        // A document of a collection without file fields names nothing: it is not read.
        std::optional<Fields> fields;
        if (!m_rules.fileFields(collection).isEmpty()) {
            auto body = m_db.statement("SELECT body FROM documents WHERE collection = ?1 AND id = ?2");
            if (!body)
                return false;
            if (body->bind(1, collection).bind(2, id).step()) {
                ++m_decoded;
                fields = ValueCodec::decode(body->blob(0));
            }
            if (body->failed())
                return false;
        }
        if (!claim(collection, id, fields ? &*fields : nullptr))
            return false;
    }
    return true;
}

bool FileStore::recordIsCurrent() {
    auto current = m_db.statement(
        "SELECT (SELECT seq FROM claims_through) >= (SELECT IFNULL(MAX(seq), 0) FROM changes)");
    return current && current->step() && !current->isNull(0) && current->integer(0) == 1;
}

bool FileStore::recordUpToDate() {
    static const char* const kTables[] = {
        // Which stored file each document names.
        "CREATE TABLE IF NOT EXISTS file_claims(path TEXT NOT NULL, collection TEXT NOT NULL, id TEXT NOT "
        "NULL, "
        "PRIMARY KEY(path, collection, id)) WITHOUT ROWID",
        "CREATE INDEX IF NOT EXISTS file_claims_by_document ON file_claims(collection, id)",
        // The uploads no document names: all the sweep looks at.
        "CREATE TABLE IF NOT EXISTS unclaimed_uploads(path TEXT NOT NULL PRIMARY KEY) WITHOUT ROWID",
        // The last logged document write the record holds.
        "CREATE TABLE IF NOT EXISTS claims_through(one INTEGER PRIMARY KEY CHECK(one = 1), seq INTEGER NOT "
        "NULL)",
    };
    for (const char* sql : kTables) {
        auto create = m_db.statement(sql);
        if (!create || !create->run())
            return false;
    }
    if (recordIsCurrent())
        return true;
    ServiceDatabase::Transaction transaction(m_db, true);
    if (!transaction.isActive())
        return false;
    std::optional<qint64> through;
    qint64 first = 0, last = 0;
    {
        auto state = m_db.statement(
            "SELECT (SELECT seq FROM claims_through), IFNULL(MIN(seq), 0), IFNULL(MAX(seq), 0) FROM changes");
        if (!state || !state->step())
            return false;
        through = state->isNull(0) ? std::nullopt : std::optional(state->integer(0));
        first = state->integer(1);
        last = state->integer(2);
    }
    std::vector<std::pair<QString, QString>> documents;
    auto gather = [&](sql::SqliteStatement& rows) {
        while (rows.step())
            documents.emplace_back(rows.text(0), rows.text(1));
        return !rows.failed();
    };
    if (!through || first > *through + 1) {
        // A store of an earlier version (or one whose log moved past the record): every document that may
        // name a file, once. The collections are found by the key alone, never reading a document.
        auto clear = m_db.statement("DELETE FROM file_claims");
        if (!clear || !clear->run())
            return false;
        QString collection;
        for (;;) {
            auto next = m_db.statement("SELECT MIN(collection) FROM documents WHERE collection > ?1");
            if (!next || !next->bind(1, collection).step())
                return false;
            if (next->isNull(0))
                break;
            collection = next->text(0);
            if (m_rules.fileFields(collection).isEmpty())
                continue;
            auto rows = m_db.statement("SELECT collection, id FROM documents WHERE collection = ?1");
            if (!rows || !gather(rows->bind(1, collection)))
                return false;
        }
    } else {
        auto rows = m_db.statement("SELECT DISTINCT collection, id FROM changes WHERE seq > ?1");
        if (!rows || !gather(rows->bind(1, *through)))
            return false;
    }
    if (!claimEach(documents))
        return false;
    auto unclaimed =
        m_db.statement("INSERT OR IGNORE INTO unclaimed_uploads(path) SELECT path FROM file_uploads u "
                       "WHERE NOT EXISTS (SELECT 1 FROM file_claims c WHERE c.path = u.path)");
    auto mark = m_db.statement("INSERT OR REPLACE INTO claims_through(one, seq) VALUES(1, ?1)");
    return unclaimed && unclaimed->run() && mark && mark->bind(1, last).run() && transaction.commit();
}

void FileStore::forget(const QString& path) {
    auto record = m_db.statement("DELETE FROM file_uploads WHERE path = ?1");
    auto unclaimed = m_db.statement("DELETE FROM unclaimed_uploads WHERE path = ?1");
    if (record)
        record->bind(1, path).run();
    if (unclaimed)
        unclaimed->bind(1, path).run();
}

// How many uploads one step of the sweep looks at: a step holds the main loop a few milliseconds at most.
constexpr int kSweepStep = 32;

bool FileStore::sweepStep(QString& after, int& removed) {
    // A record that misses a write could miss a name: nothing is removed until it is whole again.
    if (!recordIsCurrent())
        return true;
    QStringList paths;
    {
        auto select =
            m_db.statement("SELECT path FROM unclaimed_uploads WHERE path > ?1 ORDER BY path LIMIT ?2");
        if (!select)
            return true;
        select->bind(1, after).bind(2, qint64(kSweepStep));
        while (select->step())
            paths << select->text(0);
    }
    const qint64 now = nowMilliseconds();
    int removedNow = 0;
    QStringList gone;
    for (const QString& path : paths) {
        if (m_limits.checkFilePath(path)) // a record no upload could make
            continue;
        const QFileInfo file(QDir(m_root).filePath(path));
        if (!file.isFile()) {
            gone << path;
        } else if (now - file.lastModified().toMSecsSinceEpoch() >= qint64(m_grantSeconds * 1000.0) &&
                   QFile::remove(file.filePath())) {
            gone << path;
            ++removedNow;
        }
    }
    if (!gone.isEmpty()) {
        ServiceDatabase::Transaction transaction(m_db, true);
        for (const QString& path : gone)
            forget(path);
        transaction.commit();
    }
    if (removedNow > 0)
        platform::log(
            QStringLiteral("File store: removed %1 uploaded files that no document names").arg(removedNow));
    removed += removedNow;
    if (!paths.isEmpty())
        after = paths.back();
    return paths.size() < kSweepStep;
}

void FileStore::sweepFrom(const QString& after) {
    QString next = after;
    int removed = 0;
    if (!sweepStep(next, removed))
        m_deferred.post([this, next] { sweepFrom(next); });
}

int FileStore::removeUnnamedFiles() {
    QString after;
    int removed = 0;
    while (!sweepStep(after, removed)) {
    }
    return removed;
}

void FileStore::downloadURL(const QString& path, URLCompletion completion) {
    m_deferred.post([this, path, caller = m_accounts.currentUserID(), completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error, std::optional<QUrl> url) {
            if (completion)
                completion(std::move(error), std::move(url));
        };
        if (auto error = m_switches.takeFailure())
            return answer(error, std::nullopt);
        if (auto error = m_limits.checkFilePath(path))
            return answer(error, std::nullopt);
        if (auto error = m_rules.checkDownload(caller, path))
            return answer(error, std::nullopt);
        const QString target = QDir(m_root).filePath(path);
        if (!QFileInfo(target).isFile())
            return answer(noSuchFile(path), std::nullopt);
        answer(std::nullopt, addressOf(path));
    });
}

void FileStore::deleteFile(const QString& path, Completion completion) {
    m_deferred.post([this, path, caller = m_accounts.currentUserID(), completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error) {
            if (completion)
                completion(std::move(error));
        };
        if (auto error = m_switches.takeFailure())
            return answer(error);
        if (auto error = m_limits.checkFilePath(path))
            return answer(error);
        if (auto error = m_rules.checkFileDelete(caller, path, uploader(path)))
            return answer(error);
        const QString target = QDir(m_root).filePath(path);
        if (!QFileInfo(target).isFile())
            return answer(noSuchFile(path));
        if (!QFile::remove(target))
            return answer(CloudError::unavailable());
        forget(path);
        answer(std::nullopt);
    });
}

bool FileStore::isDownloadURL(const QUrl& url) const {
    return pathOf(url).has_value();
}

QUrl FileStore::addressOf(const QString& path) const {
    QUrl address;
    address.setScheme(kScheme);
    address.setPath(QLatin1Char('/') + path, QUrl::DecodedMode);
    return address;
}

std::optional<QString> FileStore::pathOf(const QUrl& url) const {
    if (!url.isValid() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    QString path;
    if (url.scheme() == kScheme) {
        if (!url.authority().isEmpty())
            return std::nullopt;
        path = url.path(QUrl::FullyDecoded);
        if (!path.startsWith(QLatin1Char('/')))
            return std::nullopt;
        path.remove(0, 1);
    } else if (url.isLocalFile()) {
        // Escapes decoded, the path cleaned: what reading the address opened.
        const QString file = QDir::cleanPath(url.toLocalFile());
        const QString root = QDir::cleanPath(QDir(m_root).absolutePath()) + QLatin1Char('/');
        const qsizetype folder = file.indexOf(kEarlierFolder);
        if (file.startsWith(root))
            path = file.mid(root.size());
        else if (folder >= 0)
            path = file.mid(folder + kEarlierFolder.size());
        else
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (m_limits.checkFilePath(path))
        return std::nullopt;
    return path;
}

std::optional<QString> FileStore::fileOf(const QUrl& url) const {
    const std::optional<QString> path = pathOf(url);
    if (!path)
        return std::nullopt;
    // A link inside the folder is followed only as far as the folder itself.
    const QString root = QFileInfo(m_root).canonicalFilePath();
    const QString file = QFileInfo(QDir(m_root).filePath(*path)).canonicalFilePath();
    if (root.isEmpty() || !file.startsWith(root + QLatin1Char('/')) || !QFileInfo(file).isFile())
        return std::nullopt;
    return file;
}

} // namespace platform::cloud
