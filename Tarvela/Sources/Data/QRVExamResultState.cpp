/*
 * Converts stored raw numbers back into exam result states and lists every state.
 */
#include "Data/QRVExamResultState.h"

std::optional<QRVExamResultState> QRVExamResultState::fromRawValue(qint64 raw) {
    // Only 1 and 2 are accepted; 0 or any other number read from a row gives absent.
    if (raw == failed || raw == passed)
        return QRVExamResultState(static_cast<Value>(raw));
    return std::nullopt;
}

const std::vector<QRVExamResultState>& QRVExamResultState::allCases() {
    // Built once on first call; failed comes before passed, as in the enum.
    static const std::vector<QRVExamResultState> cases{failed, passed};
    return cases;
}
