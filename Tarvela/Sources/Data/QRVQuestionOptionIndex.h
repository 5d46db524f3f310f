#pragma once

#include <QtGlobal>

#include <optional>

// The number of an answer option, 1 to 4; hash and equality follow the raw value.
enum class QRVQuestionOptionIndex : int { option_1 = 1, option_2 = 2, option_3 = 3, option_4 = 4 };

// 1 to 4 give an option; anything else gives none.
std::optional<QRVQuestionOptionIndex> QRVQuestionOptionIndexFromRawValue(qint64 raw);
