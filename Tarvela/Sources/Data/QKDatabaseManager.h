#pragma once

#include "Data/QKUserDefaultStorable.h"
#include "Platform/ObjectStore/Database.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

// Opens database files and reads and writes settings through a process-wide cache.
class QKDatabaseManager {
public:
    QKDatabaseManager() = default;
    virtual ~QKDatabaseManager();
    QKDatabaseManager(const QKDatabaseManager&) = delete;
    QKDatabaseManager& operator=(const QKDatabaseManager&) = delete;

    // An open handle, or null when there is no location or the file does not open (wrong key, damaged,
    // missing, other schema version, not writable). The cause goes to `error` when asked for; nothing is
    // logged here. Read-only files are read through once while opening, so that a damaged one is refused at
    // once.
    static std::unique_ptr<platform::store::Database>
    openDatabase(const std::optional<QString>& fileURL, quint64 schemaVersion, bool readOnly,
                 const std::optional<QByteArray>& encryptionKey, bool shouldCompactOnLaunch,
                 const std::optional<std::vector<platform::store::Schema>>& objectTypes,
                 platform::store::StoreError* error = nullptr);

    // The options openDatabase opens a file with (its location given).
    static platform::store::OpenOptions openOptions(const QString& fileURL, quint64 schemaVersion, bool readOnly,
                                                    const std::optional<QByteArray>& encryptionKey,
                                                    bool shouldCompactOnLaunch,
                                                    const std::optional<std::vector<platform::store::Schema>>& objectTypes);

    // The setting's value (an invalid QVariant when absent). A cached entry answers without reading the
    // store.
    QVariant getConfiguration(const QKUserDefaultStorable& item);
    // Stores the value (an invalid one removes the entry) and writes the store to disk at once.
    void setConfiguration(const QKUserDefaultStorable& item);

    // While one lives, the settings written on its thread are the app's own (the page a topic was left on,
    // the counts it keeps), not a change the learner made: a write of them that fails is told so.
    class OwnSettingsWrite {
    public:
        OwnSettingsWrite();
        ~OwnSettingsWrite();
        OwnSettingsWrite(const OwnSettingsWrite&) = delete;
        OwnSettingsWrite& operator=(const OwnSettingsWrite&) = delete;

    private:
        bool m_outer;
    };
    // Whether the settings being written on this thread are the app's own (see OwnSettingsWrite).
    static bool writingOwnSettings();

protected:
    // Key -> value as last read or written in this process; an entry may hold no value (invalid QVariant).
    QHash<QString, QVariant> _userDefaultCacheData;
};
