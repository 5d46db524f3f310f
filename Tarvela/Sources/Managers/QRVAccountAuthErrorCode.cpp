/*
 * Turns a raw number into a sign-in failure code, or none outside 0 to 3.
 */
#include "Managers/QRVAccountAuthErrorCode.h"

std::optional<QRVAccountAuthErrorCode> QRVAccountAuthErrorCode::fromRawValue(qint64 raw) {
    if (raw < errorGeneral || raw > firSignInAppleIDFailed)
        return std::nullopt;
    return QRVAccountAuthErrorCode(static_cast<Value>(raw));
}
