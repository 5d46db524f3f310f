/*
 * Converts a stored answer number to an option index; 0 or 5 give none.
 */
#include "Data/QRVQuestionOptionIndex.h"

std::optional<QRVQuestionOptionIndex> QRVQuestionOptionIndexFromRawValue(qint64 raw) {
    if (raw < 1 || raw > 4)
        return std::nullopt;
    return static_cast<QRVQuestionOptionIndex>(raw);
}
