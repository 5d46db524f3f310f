#pragma once

#include "Data/QRVQuestion.h"
#include "support/SampleContent.h"

#include <initializer_list>

// Picks the options as the question cell does: the first pick replaces, later ones are kept in order.
inline void pick(QRVQuestion& question, std::initializer_list<int> options) {
    question.currentSelectedOption.clear();
    for (int option : options)
        question.currentSelectedOption.append(static_cast<QRVQuestionOptionIndex>(option));
}

// The option that is right, and one that is not.
inline int rightOption(const QRVQuestion& question) {
    return int(question.answerList.value(0, 1));
}
inline int wrongOption(const QRVQuestion& question) {
    return rightOption(question) % 4 + 1;
}
