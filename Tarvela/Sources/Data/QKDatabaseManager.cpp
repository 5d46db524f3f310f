#include "Data/QKDatabaseManager.h"

#include "Platform/Foundation/UserDefaults.h"

namespace {
thread_local bool t_ownSettingsWrite = false;
} // namespace

QKDatabaseManager::~QKDatabaseManager() = default;

QKDatabaseManager::OwnSettingsWrite::OwnSettingsWrite() : m_outer(t_ownSettingsWrite) {
    t_ownSettingsWrite = true;
}

QKDatabaseManager::OwnSettingsWrite::~OwnSettingsWrite() {
    t_ownSettingsWrite = m_outer;
}

bool QKDatabaseManager::writingOwnSettings() {
    return t_ownSettingsWrite;
}

std::unique_ptr<platform::store::Database>
QKDatabaseManager::openDatabase(const std::optional<QString>& fileURL, quint64 schemaVersion, bool readOnly,
                                const std::optional<QByteArray>& encryptionKey, bool shouldCompactOnLaunch,
                                const std::optional<std::vector<platform::store::Schema>>& objectTypes,
                                platform::store::StoreError* error) {
    if (!fileURL || fileURL->isEmpty()) {
        if (error)
            *error = {platform::store::StoreError::Cause::MissingFile, QStringLiteral("no file location")};
        return nullptr;
    }
    const platform::store::OpenOptions options =
        openOptions(*fileURL, schemaVersion, readOnly, encryptionKey, shouldCompactOnLaunch, objectTypes);
    platform::store::StoreError failure;
    std::unique_ptr<platform::store::Database> database = platform::store::Database::open(options, failure);
    if (error)
        *error = std::move(failure);
    return database;
}

platform::store::OpenOptions
QKDatabaseManager::openOptions(const QString& fileURL, quint64 schemaVersion, bool readOnly,
                               const std::optional<QByteArray>& encryptionKey, bool shouldCompactOnLaunch,
                               const std::optional<std::vector<platform::store::Schema>>& objectTypes) {
    platform::store::OpenOptions options;
    options.path = fileURL;
    options.key = encryptionKey.value_or(QByteArray());
    options.readOnly = readOnly;
    options.schemaVersion = schemaVersion;
    options.compactOnOpen = shouldCompactOnLaunch;
    // Every answer is a commit; a flush per answer would make tapping an option wait on the disk.
    options.writeAheadLog = !readOnly;
    // Every file is read through on opening: a damaged page of the shipped content would otherwise show as a
    // list that is silently short, and the history would be written on while it is damaged.
    options.verifyEveryPage = true;
    // One app runs per home, and it keeps one connection to each file it writes.
    options.onlyConnection = !readOnly;
    if (objectTypes)
        options.schemas = *objectTypes;
    return options;
}

QVariant QKDatabaseManager::getConfiguration(const QKUserDefaultStorable& item) {
    const QString key = item.key();
    if (item.shouldCache()) {
        const auto cached = _userDefaultCacheData.constFind(key);
        if (cached != _userDefaultCacheData.constEnd())
            return *cached;
    }
    const QVariant stored = platform::UserDefaults::standard().value(key);
    if (!stored.isValid())
        return {};
    _userDefaultCacheData.insert(key, stored);
    return stored;
}

void QKDatabaseManager::setConfiguration(const QKUserDefaultStorable& item) {
    const QString key = item.key();
    const QVariant value = item.value();
    if (item.shouldCache())
        _userDefaultCacheData.insert(key, value);
    platform::UserDefaults& defaults = platform::UserDefaults::standard();
    defaults.setValue(key, value);
    defaults.synchronize();
}
