#include "Platform/Cloud/FileStore.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/ValueCodec.h"
#include "Platform/Foundation/Log.h"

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
    platform::ui::Clock& clock = platform::ui::Clock::current();
    m_firstSweep = clock.start(kFirstSweepSeconds, false, [this] { removeUnnamedFiles(); });
    m_sweeps =
        clock.start(std::max(m_grantSeconds, kFirstSweepSeconds), true, [this] { removeUnnamedFiles(); });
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
            std::optional<CloudError> verdict = m_rules.checkUploadedBytes(path, data);
            m_deferred.post([this, data, path, caller, completion, verdict = std::move(verdict)] {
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
    QTemporaryFile temporary(target + QStringLiteral(".XXXXXX"));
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
    if (!record || !record->bind(1, path).bind(2, caller).run())
        platform::log(QStringLiteral("File store: the uploader of %1 is not recorded: %2")
                          .arg(path, m_db.failure().localizedDescription()));
    m_uploads.spend(caller);
    answer(std::nullopt, StorageMetadata{path, data.size(), QStringLiteral("image/jpeg"), Timestamp::now(),
                                         addressOf(path)});
}

QSet<QString> FileStore::namedPaths(const QStringList& candidates) {
    QSet<QString> named;
    for (const QString& path : candidates) {
        // Only documents holding the file's name can name it; they are read to be sure.
        auto select = m_db.statement("SELECT body FROM documents WHERE instr(body, ?1) > 0");
        if (!select) // unknown: kept
            return QSet<QString>(candidates.begin(), candidates.end());
        select->bind(1, QFileInfo(path).fileName().toUtf8());
        while (!named.contains(path) && select->step()) {
            const std::optional<Fields> fields = ValueCodec::decode(select->blob(0));
            if (!fields) {
                named.insert(path); // unreadable: kept
                break;
            }
            std::function<bool(const Value&)> names = [&](const Value& value) {
                if (const auto text = value.text())
                    return *text == path || pathOf(QUrl(*text)) == path;
                if (const Fields* map = value.map())
                    return std::any_of(map->begin(), map->end(),
                                       [&](const auto& e) { return names(e.second); });
                return false;
            };
            if (std::any_of(fields->begin(), fields->end(), [&](const auto& e) { return names(e.second); }))
                named.insert(path);
        }
    }
    return named;
}

int FileStore::removeUnnamedFiles() {
    const qint64 now = nowMilliseconds();
    QStringList candidates;
    QStringList gone;
    {
        auto select = m_db.statement("SELECT path FROM file_uploads");
        while (select && select->step()) {
            const QString path = select->text(0);
            if (m_limits.checkFilePath(path)) // a record no upload could make
                continue;
            const QFileInfo file(QDir(m_root).filePath(path));
            if (!file.isFile())
                gone.append(path);
            else if (now - file.lastModified().toMSecsSinceEpoch() >= qint64(m_grantSeconds * 1000.0))
                candidates.append(path);
        }
    }
    const QSet<QString> named = namedPaths(candidates);
    int removed = 0;
    for (const QString& path : candidates) {
        if (named.contains(path))
            continue;
        if (!QFile::remove(QDir(m_root).filePath(path)))
            continue;
        ++removed;
        gone.append(path);
    }
    for (const QString& path : gone)
        if (auto forget = m_db.statement("DELETE FROM file_uploads WHERE path = ?1"))
            forget->bind(1, path).run();
    if (removed > 0)
        platform::log(
            QStringLiteral("File store: removed %1 uploaded files that no document names").arg(removed));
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
        if (auto forget = m_db.statement("DELETE FROM file_uploads WHERE path = ?1"))
            forget->bind(1, path).run();
        answer(std::nullopt);
    });
}

bool FileStore::isDownloadURL(const QUrl& url) const {
    return pathOf(url).has_value();
}

QUrl FileStore::addressOf(const QString& path) const {
    return QUrl::fromLocalFile(QDir(m_root).filePath(path));
}

std::optional<QString> FileStore::pathOf(const QUrl& url) const {
    if (!url.isValid() || !url.isLocalFile() || url.hasQuery() || url.hasFragment())
        return std::nullopt;
    const QString root = QDir::cleanPath(QDir(m_root).absolutePath()) + QLatin1Char('/');
    const QString file = QDir::cleanPath(url.toLocalFile());
    if (!file.startsWith(root) || file.size() == root.size())
        return std::nullopt;
    return file.mid(root.size());
}

} // namespace platform::cloud
