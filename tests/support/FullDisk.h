#pragma once

#include <QFile>
#include <QString>

// A full disk under one file: a link to /dev/full, which refuses every write with "no space left on the
// device", as a full disk does. False where this process may not write /dev/full; the case is skipped then.
inline bool fullDiskFor(const QString& path) {
    QFile device(QStringLiteral("/dev/full"));
    return device.open(QIODevice::WriteOnly) && QFile::link(device.fileName(), path);
}
