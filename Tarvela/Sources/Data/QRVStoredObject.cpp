/*
 * Reads one Bytes field, by row id, from the database the object was loaded from.
 */
#include "Data/QRVStoredObject.h"

std::optional<QByteArray> QRVStoredObject::loadBytes(const QString& className, const QString& field) const {
    if (!storedDatabase || storedRowId == 0)
        return std::nullopt;
    return storedDatabase->bytes(className, storedRowId, field);
}
