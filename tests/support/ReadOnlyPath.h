#pragma once

#include <QString>

// Makes a file or folder unwritable for its lifetime, as a read-only folder or file is for the app: by its
// mode bits, or (for root, whom the mode bits do not stop) by the file system's immutable flag.
class ReadOnlyPath {
public:
    explicit ReadOnlyPath(const QString& path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath&) = delete;
    ReadOnlyPath& operator=(const ReadOnlyPath&) = delete;

    // False when the path could not be made unwritable here (a file system without the flag): skip the case.
    bool isActive() const { return m_active; }

private:
    bool setImmutable(bool immutable) const;

    QString m_path;
    bool m_active = false;
    bool m_immutable = false;
};
