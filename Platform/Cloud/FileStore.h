#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/ServiceSwitches.h"
#include "Platform/Cloud/StorageMetadata.h"
#include "Platform/Cloud/Value.h"
#include "Platform/Foundation/Clock.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QThreadPool;

namespace platform::cloud {

class AccessRules;
class AccountService;
class ServiceDatabase;
struct ServiceConfiguration;

// The hosted file store: bytes put at a path, the download address of a stored path (an address of the
// store, not of the disk: what it names is read from the service's folder when it is opened, fileOf) and the
// removal of a stored file. Paths stay inside the store and sizes within the service's limits; the rules
// decide which paths and contents are accepted, who may ask for an address and who may remove a file (the
// store records who uploaded each one); a stored file is never replaced. Answers arrive later on the main
// loop; the rules' look at an upload's contents runs on a worker thread meanwhile.
//
// Each caller has a budget of stored uploads over a window (CallerBudget): an upload refused for any reason
// takes nothing from it. An uploaded file that no document names once its grant is over is removed: a while
// after the store starts, then at every grant's length, a few files at a time. A document names a file in the
// fields the rules declare for it (AccessRules::fileFields), by its path or by the address the store handed
// out; which files each document names is recorded with every write of the document (recordNamedFiles), so a
// sweep reads no document. Files the store has no upload record of (the maker's) are never removed.
class FileStore {
public:
    using PutCompletion =
        std::function<void(std::optional<CloudError> error, std::optional<StorageMetadata> metadata)>;
    using URLCompletion = std::function<void(std::optional<CloudError> error, std::optional<QUrl> url)>;
    using Completion = std::function<void(std::optional<CloudError> error)>;

    FileStore(QString root, ServiceDatabase& db, const ServiceConfiguration& configuration,
              const ServiceLimits& limits, const AccessRules& rules, const AccountService& accounts);
    ~FileStore();
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;

    // The scheme of the store's addresses: "filestore:/<path>" names the stored path, wherever the home is.
    static inline const QString kScheme = QStringLiteral("filestore");

    void putData(const QByteArray& data, const QString& path, PutCompletion completion);
    void downloadURL(const QString& path, URLCompletion completion);
    void deleteFile(const QString& path, Completion completion);
    // Whether the address names a path of this store (pathOf).
    bool isDownloadURL(const QUrl& url) const;
    // The address downloadURL hands out for a path, whether or not a file is stored there: the store's, not
    // the disk's, so that a home moved or copied elsewhere keeps what its documents name.
    QUrl addressOf(const QString& path) const;
    // The path an address of this store names: one addressOf made, or a file address an earlier version
    // handed out (the home's full path to the store's folder, which ends in "CloudService/Files", then the
    // path), read against this store wherever that home was. None for any other address, or a path no
    // upload could have (a step "..", "." or empty).
    std::optional<QString> pathOf(const QUrl& url) const;
    // The file on disk that an address of this store names, for reading it: inside the store's folder with
    // links followed; none when it is missing or lies elsewhere.
    std::optional<QString> fileOf(const QUrl& url) const;
    const QString& root() const { return m_root; }

    ServiceSwitches& switches() { return m_switches; }

    // Removes the uploaded files past their grant that no document names (and forgets the records of
    // files gone); answers how many files it removed.
    int removeUnnamedFiles();

    // Records which of the store's files the document names (none: it is gone) as the write logged under
    // the number change leaves it, and that the record holds that change. Runs inside the document's write
    // (DocumentFile::StoredHook); false when the service file fails.
    bool recordNamedFiles(const QString& collection, const QString& id, const Fields* fields, qint64 change);
    // How many stored documents the store has decoded to bring its record of named files up to date.
    qint64 documentsDecoded() const { return m_decoded; }

private:
    // Who uploaded the file: empty for someone signed out, none when the store has no record of it (files
    // the maker put there).
    std::optional<QString> uploader(const QString& path);
    // The wall clock's time as the store keeps it, in milliseconds since the epoch.
    qint64 nowMilliseconds() const;
    void store(const QByteArray& data, const QString& path, const QString& callerID,
               const PutCompletion& completion);
    // The store paths the document names in the rules' file fields: a path as it is, an address as the
    // store resolves it.
    QStringList namedIn(const QString& collection, const Fields& fields) const;
    // Records which of the store's files the document names (none: it is gone).
    bool claim(const QString& collection, const QString& id, const Fields* fields);
    // Records what each of the documents (collection, identifier) names, reading only those of collections
    // whose documents may name a file; false when the service file fails.
    bool claimEach(const std::vector<std::pair<QString, QString>>& documents);
    // Brings the record of named files up to the logged writes: once for a store of an earlier version,
    // which has none; false when the service file fails.
    bool recordUpToDate();
    // Every logged write of a document is in the record of named files.
    bool recordIsCurrent();
    // One bounded step of the sweep over the uploads no document names, those after `after` in path order;
    // moves `after` on and adds the files it removed. True when none is left.
    bool sweepStep(QString& after, int& removed);
    // The sweep as the store runs it itself: a step at a time, each its own turn of the main loop.
    void sweepFrom(const QString& after);
    // Forgets the upload record of a file that is gone.
    void forget(const QString& path);

    QString m_root;
    ServiceDatabase& m_db;
    const ServiceLimits& m_limits;
    const AccessRules& m_rules;
    const AccountService& m_accounts;
    ServiceSwitches m_switches;
    double m_grantSeconds;
    CallerBudget m_uploads;
    ServiceClock m_clock;
    std::unique_ptr<platform::Clock::Wait> m_firstSweep;
    std::unique_ptr<platform::Clock::Wait> m_sweeps;
    std::unique_ptr<QThreadPool> m_checks;
    DeferredWork m_deferred;
    qint64 m_decoded = 0;
};

} // namespace platform::cloud
