/*
 * Declares the whole-licence row, which adds mock-exam totals to the question counts it inherits.
 */
#pragma once

#include "Data/QRVModel.h"
#include "Scenes/Dashboard/QRVLearningDashboardAble.h"

// The whole licence at a glance: its questions and its mock exams.
class QRVLearningSummaryDashboardItem : public QRVModel, public QRVLearningDashboardAble {
public:
    // Also set as the summary cell's heading.
    static inline const QString kTitle = QStringLiteral("Tiến độ ôn tập");

    QRVLearningSummaryDashboardItem(QRVLicenseType license, qint64 questionCount, qint64 learnedCount,
                                    qint64 wrongCount, qint64 examCount, qint64 examFinishCount,
                                    qint64 examFailedCount);
    ~QRVLearningSummaryDashboardItem() override;

    // The summary cell treats examFinishCount minus examFailedCount as the exams passed.
    qint64 examCount = 0;
    qint64 examFinishCount = 0;
    qint64 examFailedCount = 0;
};
