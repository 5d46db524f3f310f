#pragma once

#include <QString>

namespace platform::cloud {

// The address of one document, answered at once by an add, before the write is confirmed.
struct DocumentReference {
    QString collection;
    QString id;
};

} // namespace platform::cloud
