#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/ServiceSwitches.h"
#include "Platform/Cloud/StorageMetadata.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform::cloud {

class AccessRules;
class AccountService;
class ServiceDatabase;
class ServiceLimits;

// The hosted file store: bytes put at a path, the download address of a stored path (a file address under
// the service's folder) and the removal of a stored file. Paths stay inside the store and sizes within the
// service's limits; the rules decide which paths and contents are accepted, who may ask for an address and
// who may remove a file (the store records who uploaded each one); a stored file is never replaced. Answers
// arrive later on the main loop.
class FileStore {
public:
    using PutCompletion =
        std::function<void(std::optional<CloudError> error, std::optional<StorageMetadata> metadata)>;
    using URLCompletion = std::function<void(std::optional<CloudError> error, std::optional<QUrl> url)>;
    using Completion = std::function<void(std::optional<CloudError> error)>;

    FileStore(QString root, ServiceDatabase& db, const ServiceLimits& limits, const AccessRules& rules,
              const AccountService& accounts);

    void putData(const QByteArray& data, const QString& path, PutCompletion completion);
    void downloadURL(const QString& path, URLCompletion completion);
    void deleteFile(const QString& path, Completion completion);
    // Whether the address is one this store hands out: a file under its folder.
    bool isDownloadURL(const QUrl& url) const;
    // The address downloadURL hands out for a path, whether or not a file is stored there.
    QUrl addressOf(const QString& path) const;
    // The path an address of this store names; none for any other address.
    std::optional<QString> pathOf(const QUrl& url) const;
    const QString& root() const { return m_root; }

    ServiceSwitches& switches() { return m_switches; }

private:
    // Who uploaded the file: empty for someone signed out, none when the store has no record of it (files
    // the maker put there).
    std::optional<QString> uploader(const QString& path);

    QString m_root;
    ServiceDatabase& m_db;
    const ServiceLimits& m_limits;
    const AccessRules& m_rules;
    const AccountService& m_accounts;
    ServiceSwitches m_switches;
    DeferredWork m_deferred;
};

} // namespace platform::cloud
