#pragma once

#include "Platform/Cloud/Timestamp.h"

#include <QString>

namespace platform::cloud {

// What the file store answers about a stored file.
struct StorageMetadata {
    QString path;
    qint64 size = 0;
    QString contentType;
    Timestamp created;
};

} // namespace platform::cloud
