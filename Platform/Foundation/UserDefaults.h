#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace platform {

// The typed key-value settings store: one JSON file under Library/Preferences, written through on every set.
// Values keep their type across restarts: integers (qlonglong), truth values, floating point, texts and
// bytes. A file that does not read is renamed with the time beside itself before anything is written, and the
// store starts empty; when it cannot be moved, nothing is written over it.
class UserDefaults {
public:
    // The store of the current home folder; another home gives another store.
    static UserDefaults& standard();

    explicit UserDefaults(QString filePath);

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
    void keepAside(const QString& cause);

    QString m_filePath;
    QVariantMap m_values;
    bool m_keepFile = false;
    bool m_unsaved = false; // values set since the file was last written
};

} // namespace platform
