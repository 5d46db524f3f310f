#pragma once

#include "Data/QRVQuestionOptionIndex.h"

class QRVQuestionTableViewCell;

// What the question cell tells its page: an option was tapped (after the cell applied its selection rule).
class QRVQuestionTableViewCellDelegate {
public:
    virtual ~QRVQuestionTableViewCellDelegate() = default;

    virtual void questionTableViewCell(QRVQuestionTableViewCell* cell,
                                       QRVQuestionOptionIndex didSelectOption) = 0;
};
