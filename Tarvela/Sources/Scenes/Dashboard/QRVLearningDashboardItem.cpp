/*
 * Builds a topic row: the licence goes to the base, and the topic and the three counts are copied
 * into the base's public fields. The title stays unset until the caller fills it.
 */
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"

QRVLearningDashboardItem::QRVLearningDashboardItem(QRVLicenseType license,
                                                   std::optional<QRVQuestionType> questionType,
                                                   qint64 questionCount, qint64 learnedCount,
                                                   qint64 wrongCount)
    : QRVLearningDashboardAble(license) {
    this->questionType = questionType;
    this->questionCount = questionCount;
    this->learnedCount = learnedCount;
    this->wrongCount = wrongCount;
}

QRVLearningDashboardItem::~QRVLearningDashboardItem() = default;
