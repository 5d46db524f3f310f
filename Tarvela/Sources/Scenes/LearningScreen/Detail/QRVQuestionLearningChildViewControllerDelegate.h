#pragma once

#include "Data/QRVQuestionOptionIndex.h"

class QRVQuestionDetailViewController;

// The pager that owns a question page: it hears every option tap (after the cell applied its selection rule)
// and judges it by its own rule, then reloads the page.
class QRVQuestionLearningChildViewControllerDelegate {
public:
    virtual ~QRVQuestionLearningChildViewControllerDelegate() = default;

    virtual void questionDetailViewController(QRVQuestionDetailViewController* page,
                                              QRVQuestionOptionIndex didSelectOption) = 0;
};
