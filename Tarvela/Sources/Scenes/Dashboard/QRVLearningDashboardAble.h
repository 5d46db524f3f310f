#pragma once

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionType.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// What a dashboard row shows of a group of questions: how many there are, how many were learned and how many
// of those were answered wrong last time.
class QRVLearningDashboardAble {
public:
    explicit QRVLearningDashboardAble(QRVLicenseType licenseBelong) : licenseBelong(licenseBelong) {}
    virtual ~QRVLearningDashboardAble();

    QRVLicenseType licenseBelong;
    std::optional<QRVQuestionType> questionType;
    std::optional<QString> title;
    qint64 questionCount = 0;
    qint64 learnedCount = 0;
    qint64 wrongCount = 0;
};
