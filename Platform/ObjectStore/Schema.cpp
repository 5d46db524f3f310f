/*
 * Finds a field by name in declaration order and answers its position.
 */
#include "Platform/ObjectStore/Schema.h"

namespace platform::store {

int Schema::indexOf(const QString& fieldName) const {
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].name == fieldName)
            return int(i);
    }
    return -1;
}

} // namespace platform::store
