/*
 * Turns a stored number into a listing type, rejecting unknown numbers.
 */
#include "Managers/QRVBusinessType.h"

std::optional<QRVBusinessType> QRVBusinessType::fromRawValue(qint64 raw) {
    if (raw != teacher && raw != school)
        return std::nullopt;
    return QRVBusinessType(static_cast<Value>(raw));
}
