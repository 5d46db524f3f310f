#include "Platform/Cloud/FileStore.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/ServiceDatabase.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace platform::cloud {

namespace {

CloudError noSuchFile(const QString& path) {
    return CloudError::notFound(QStringLiteral("Object '%1' does not exist.").arg(path));
}

} // namespace

FileStore::FileStore(QString root, ServiceDatabase& db, const ServiceLimits& limits, const AccessRules& rules,
                     const AccountService& accounts)
    : m_root(std::move(root)), m_db(db), m_limits(limits), m_rules(rules), m_accounts(accounts) {}

std::optional<QString> FileStore::uploader(const QString& path) {
    auto select = m_db.statement("SELECT uploader FROM file_uploads WHERE path = ?1");
    if (!select || !select->bind(1, path).step())
        return std::nullopt;
    return select->text(0);
}

void FileStore::putData(const QByteArray& data, const QString& path, PutCompletion completion) {
    m_deferred.post([this, data, path, caller = m_accounts.currentUserID(),
                     completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error, std::optional<StorageMetadata> metadata) {
            if (completion)
                completion(std::move(error), std::move(metadata));
        };
        if (auto error = m_switches.takeFailure())
            return answer(error, std::nullopt);
        if (auto error = m_limits.checkUpload(path, data))
            return answer(error, std::nullopt);
        const QString target = QDir(m_root).filePath(path);
        if (auto error = m_rules.checkUpload(caller, path, data, QFileInfo::exists(target)))
            return answer(error, std::nullopt);

        // Written aside, then moved into place; the move fails rather than replace a file that appeared
        // meanwhile (another process).
        QDir().mkpath(QFileInfo(target).absolutePath());
        QTemporaryFile temporary(target + QStringLiteral(".XXXXXX"));
        temporary.setAutoRemove(true);
        if (!temporary.open() || temporary.write(data) != data.size() || !temporary.flush()) {
            if (temporary.error() == QFileDevice::ResourceError) // no room left on the disk
                return answer(
                    CloudError::storageFull(QStringLiteral("The file store failed: the disk is full.")),
                    std::nullopt);
            return answer(CloudError::unavailable(), std::nullopt);
        }
        temporary.close();
        if (!QFile::rename(temporary.fileName(), target))
            return answer(m_rules.checkUpload(caller, path, data, true).value_or(CloudError::unavailable()),
                          std::nullopt);
        // Without the record only the maker's rules for unknown uploaders apply to the file later.
        auto record = m_db.statement("INSERT OR REPLACE INTO file_uploads(path, uploader) VALUES(?1, ?2)");
        if (!record || !record->bind(1, path).bind(2, caller).run())
            platform::log(QStringLiteral("File store: the uploader of %1 is not recorded: %2")
                              .arg(path, m_db.failure().localizedDescription()));
        answer(std::nullopt, StorageMetadata{path, data.size(), QStringLiteral("image/jpeg"),
                                             Timestamp::now(), addressOf(path)});
    });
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
