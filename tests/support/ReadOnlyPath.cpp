/*
 * Makes a path unwritable for the object's life and undoes it on destruction. The constructor
 * picks one of two means: the immutable flag for root, or clearing the write bits for others. It
 * records which one took effect, and the destructor reverses only that one.
 */
#include "support/ReadOnlyPath.h"

#include <QFile>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

ReadOnlyPath::ReadOnlyPath(const QString& path) : m_path(path) {
    // Root ignores mode bits, so for root only the immutable flag can stop writes; when setting it
    // fails, the object stays inactive.
    if (geteuid() == 0) {
        m_immutable = setImmutable(true);
        m_active = m_immutable;
        return;
    }
    const QFile::Permissions writable =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    m_active = QFile::setPermissions(path, QFile::permissions(path) & ~writable);
}

ReadOnlyPath::~ReadOnlyPath() {
    if (m_immutable)
        setImmutable(false);
    else if (m_active)
        QFile::setPermissions(m_path, QFile::permissions(m_path) | QFile::WriteOwner | QFile::WriteUser);
}

bool ReadOnlyPath::setImmutable(bool immutable) const {
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_NONBLOCK);
    if (fd < 0)
        return false;
    int flags = 0;
    // The current flags are read first, so only the immutable bit changes and every other
    // attribute flag keeps its value.
    bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (ok) {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return ok;
}
