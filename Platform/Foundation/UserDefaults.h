#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The typed key-value settings store: one JSON file under Library/Preferences, written through on every set.
// Values keep their type across restarts: integers (qlonglong), truth values, floating point, texts and
// bytes. Every write replaces the file whole (see safefile::replace) and keeps the file it replaces as the
// copy beside it ("<file>.last-good"; the first write, with no file to keep, writes the copy too); a write
// that fails leaves both as they were. A file that does not read
// is renamed with the time beside itself before anything is written, and the store starts with the settings
// of the copy (and writes the file again from them), or empty when the copy does not read either; when the
// file cannot be moved, nothing is written over it. A file missing beside a copy is restored the same way.
class UserDefaults {
public:
    // The store of the current home folder; another home gives another store. Its path is looked up once,
    // when the home's store is made.
    static UserDefaults& standard();

    explicit UserDefaults(QString filePath);

    // What the store did about a settings file that did not read when it was made.
    enum class Recovery {
        None,         // the file read, or there was neither the file nor a copy (a first start)
        LastGoodCopy, // the settings are those of the copy beside it
        NoSettings,   // the copy did not read either: the store started empty
    };
    Recovery recovery() const { return m_recovery; }
    // Whether the file recovered from was missing beside its copy, rather than there and unreadable.
    bool fileWasMissing() const { return m_fileWasMissing; }

    // An invalid QVariant when the key is absent.
    QVariant value(const QString& key) const;
    // An invalid (null) value removes the entry.
    void setValue(const QString& key, const QVariant& value);
    void removeValue(const QString& key);
    // Writes the file at once unless it already holds every value; false when it could not be written (or
    // must not be, see above).
    bool synchronize();

    QString filePath() const { return m_filePath; }

private:
    void load();
    // Renames the unreadable file with the time; its new path, or empty when it could not be moved.
    QString keepAside();

    QString m_filePath;
    QString m_lastGoodPath;
    Recovery m_recovery = Recovery::None;
    bool m_fileWasMissing = false;
    QVariantMap m_values;
    bool m_keepFile = false;
    bool m_unsaved = false; // values set since the file was last written
};

} // namespace platform
