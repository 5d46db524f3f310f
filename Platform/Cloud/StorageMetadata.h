#pragma once

#include "Platform/Cloud/Timestamp.h"

#include <QString>
#include <QUrl>

namespace platform::cloud {

// What the file store answers about a stored file.
struct StorageMetadata {
    QString path;
    qint64 size = 0;
    QString contentType;
    Timestamp created;
    // The stored file's download address, handed to its uploader with the upload's answer (it holds the
    // bytes already), whoever else may or may not ask for it.
    QUrl downloadURL;
};

} // namespace platform::cloud
