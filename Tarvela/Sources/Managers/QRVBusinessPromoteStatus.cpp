/*
 * Turns a stored number into a promotion status, rejecting unknown numbers.
 */
#include "Managers/QRVBusinessPromoteStatus.h"

std::optional<QRVBusinessPromoteStatus> QRVBusinessPromoteStatus::fromRawValue(qint64 raw) {
    if (raw != normal && raw != promoted)
        return std::nullopt;
    return QRVBusinessPromoteStatus(static_cast<Value>(raw));
}
