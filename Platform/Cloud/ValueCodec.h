#pragma once

#include "Platform/Cloud/Value.h"

#include <QByteArray>

#include <optional>

namespace platform::cloud {

// The stored form of a document's fields: CBOR, which keeps whole numbers apart from floating-point ones.
// Timestamps are tagged microsecond counts. Server-timestamp markers are resolved before a write and are
// never stored.
class ValueCodec {
public:
    static QByteArray encode(const Fields& fields);
    // Absent when the bytes are no CBOR map; values of unknown kinds are left out.
    static std::optional<Fields> decode(const QByteArray& bytes);
};

} // namespace platform::cloud
