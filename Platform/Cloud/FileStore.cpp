#include "Platform/Cloud/FileStore.h"

#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/ServiceLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace platform::cloud {

FileStore::FileStore(QString root, const ServiceLimits& limits, const AccessRules& rules,
                     const AccountService& accounts)
    : m_root(std::move(root)), m_limits(limits), m_rules(rules), m_accounts(accounts) {}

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
        if (!temporary.open() || temporary.write(data) != data.size() || !temporary.flush())
            return answer(CloudError::unavailable(), std::nullopt);
        temporary.close();
        if (!QFile::rename(temporary.fileName(), target))
            return answer(m_rules.checkUpload(caller, path, data, true).value_or(CloudError::unavailable()),
                          std::nullopt);
        answer(std::nullopt,
               StorageMetadata{path, data.size(), QStringLiteral("image/jpeg"), Timestamp::now()});
    });
}

void FileStore::downloadURL(const QString& path, URLCompletion completion) {
    m_deferred.post([this, path, completion = std::move(completion)] {
        auto answer = [&](std::optional<CloudError> error, std::optional<QUrl> url) {
            if (completion)
                completion(std::move(error), std::move(url));
        };
        if (auto error = m_switches.takeFailure())
            return answer(error, std::nullopt);
        if (auto error = m_limits.checkFilePath(path))
            return answer(error, std::nullopt);
        if (auto error = m_rules.checkDownload(path))
            return answer(error, std::nullopt);
        const QString target = QDir(m_root).filePath(path);
        if (!QFileInfo(target).isFile())
            return answer(CloudError::notFound(QStringLiteral("Object '%1' does not exist.").arg(path)),
                          std::nullopt);
        answer(std::nullopt, addressOf(path));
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
