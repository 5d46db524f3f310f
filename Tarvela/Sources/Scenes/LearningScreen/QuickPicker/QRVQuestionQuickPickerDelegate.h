#pragma once

#include <memory>

class QRVQuestion;
class QRVQuestionQuickPickerViewController;

// The opener of a quick picker: it moves to the picked question (and closes the picker's pop-up), and gives
// the question of every row.
class QRVQuestionQuickPickerDelegate {
public:
    virtual ~QRVQuestionQuickPickerDelegate() = default;

    virtual void questionQuickPicker(QRVQuestionQuickPickerViewController* picker, int didPickQuestionAt) = 0;
    // Null for a row the opener has no question for.
    virtual std::shared_ptr<QRVQuestion> questionQuickPicker(int questionAt) = 0;
};
