#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

// A full disk under one file: a link to /dev/full, which refuses every write with "no space left on the
// device", as a full disk does. False where this process may not write /dev/full; the case is skipped then.
inline bool fullDiskFor(const QString& path) {
    QFile device(QStringLiteral("/dev/full"));
    return device.open(QIODevice::WriteOnly) && QFile::link(device.fileName(), path);
}

// A small disk of its own (a memory file system of the given size, such as "64k") on the folder while the
// object lives, to be filled up. Mounting needs the right to; without it the case is skipped.
class SmallDisk {
public:
    explicit SmallDisk(const QString& folder, const char* size = "64k") : m_folder(folder) {
        QDir().mkpath(folder);
        m_mounted = ::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0,
                            (QByteArray("size=") + size).constData()) == 0;
    }
    ~SmallDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_folder).constData(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    // Takes every free block.
    void fill() const {
        QFile filler(fillerPath());
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QByteArray block(1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    // Gives the blocks back.
    void free() const { QFile::remove(fillerPath()); }

private:
    QString fillerPath() const { return QDir(m_folder).filePath(QStringLiteral("filler")); }
    QString m_folder;
    bool m_mounted = false;
};
