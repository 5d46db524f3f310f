#pragma once

#include "Data/QRVQuestionOptionIndex.h"

#include <optional>

// What an option view asks of its owner (the question cell): whether a touch may pick, and the tap itself.
// The index is absent for a view that shows no option.
class QRVQuestionOptionViewDelegate {
public:
    virtual ~QRVQuestionOptionViewDelegate() = default;

    virtual bool canSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) = 0;
    virtual void didSelectOption(std::optional<QRVQuestionOptionIndex> optionIndex) = 0;
};
