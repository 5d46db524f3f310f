/*
 * Checks the integer against the enumerators before the cast, so 3 or 13 gives none instead of an
 * out-of-range status.
 */
#include "Data/QRVContentEnableStatus.h"

std::optional<QRVContentEnableStatus> QRVContentEnableStatus::fromRawValue(qint64 raw) {
    switch (raw) {
    case enable:
    case disable:
    case waitingForReview:
    case rejected:
        return QRVContentEnableStatus(static_cast<Value>(raw));
    default:
        return std::nullopt;
    }
}
