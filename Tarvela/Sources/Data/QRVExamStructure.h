#pragma once

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"
#include "Data/QRVQuestionType.h"

#include <vector>

// One slice of a random mock exam: how many questions it draws from which topics.
struct QRVExamStructure {
    std::vector<QRVQuestionType> questionTypes;
    int questionNum = 0;

    // The slices of a licence class's random exam, in order; their counts add up to the exam's question
    // count. Empty for bank450.
    static std::vector<QRVExamStructure> structures(QRVQuestionBank bank, QRVLicenseType license);
};
