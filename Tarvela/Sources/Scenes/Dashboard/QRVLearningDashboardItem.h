#pragma once

#include "Data/QRVModel.h"
#include "Scenes/Dashboard/QRVLearningDashboardAble.h"

// One topic of the dashboard (or the critical questions); the title is set after creation.
class QRVLearningDashboardItem : public QRVModel, public QRVLearningDashboardAble {
public:
    QRVLearningDashboardItem(QRVLicenseType license, std::optional<QRVQuestionType> questionType,
                             qint64 questionCount, qint64 learnedCount, qint64 wrongCount);
    ~QRVLearningDashboardItem() override;
};
