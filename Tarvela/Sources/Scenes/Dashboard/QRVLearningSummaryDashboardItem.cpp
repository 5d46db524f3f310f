/*
 * Builds the summary row: the licence goes to the base, and the three exam counts go to this
 * class's own fields. The question counts are copied into the base's fields, and the title is
 * always kTitle.
 */
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"

QRVLearningSummaryDashboardItem::QRVLearningSummaryDashboardItem(QRVLicenseType license, qint64 questionCount,
                                                                 qint64 learnedCount, qint64 wrongCount,
                                                                 qint64 examCount, qint64 examFinishCount,
                                                                 qint64 examFailedCount)
    : QRVLearningDashboardAble(license), examCount(examCount), examFinishCount(examFinishCount),
      examFailedCount(examFailedCount) {
    this->questionCount = questionCount;
    this->learnedCount = learnedCount;
    this->wrongCount = wrongCount;
    title = kTitle;
}

QRVLearningSummaryDashboardItem::~QRVLearningSummaryDashboardItem() = default;
