#pragma once

#include "Data/QRVQuestionOptionIndex.h"

#include <QString>

// One answer option as an option view shows it.
struct QRVQuestionOption {
    QRVQuestionOptionIndex index = QRVQuestionOptionIndex::option_1;
    QString content;
};
