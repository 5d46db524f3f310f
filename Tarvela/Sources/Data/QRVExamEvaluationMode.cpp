/*
 * Converts stored raw numbers back into evaluation modes and lists every mode.
 */
#include "Data/QRVExamEvaluationMode.h"

std::optional<QRVExamEvaluationMode> QRVExamEvaluationMode::fromRawValue(qint64 raw) {
    // Only 1 and 2 are accepted; any other value, such as 0 or 3 from the settings store, gives
    // absent.
    if (raw == instantChooseAnswer || raw == afterSubmitExam)
        return QRVExamEvaluationMode(static_cast<Value>(raw));
    return std::nullopt;
}

const std::vector<QRVExamEvaluationMode>& QRVExamEvaluationMode::allCases() {
    // Built once and kept for the process; its order is the enum order.
    static const std::vector<QRVExamEvaluationMode> cases{instantChooseAnswer, afterSubmitExam};
    return cases;
}
