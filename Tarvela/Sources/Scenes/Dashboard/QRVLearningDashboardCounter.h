#pragma once

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QRVLearningDashboardItem;
class QRVLearningSummaryDashboardItem;

namespace platform::store {
class Database;
}

// The dashboard's figures for one licence class, recounted on every appearance. Each figure is a count
// statement on the content or history file rather than a list of loaded records; only the wrong answers are
// read, because a wrong answer counts only while its question is still in the content file. Whether the
// content holds a question number is looked up once per counter: the content file is read-only. Files that
// did not open count 0.
class QRVLearningDashboardCounter {
public:
    struct Result {
        std::shared_ptr<QRVLearningSummaryDashboardItem> summary;
        // Only with the 600-question bank.
        std::shared_ptr<QRVLearningDashboardItem> special;
        // One per topic the licence offers, in the offered order.
        std::vector<std::shared_ptr<QRVLearningDashboardItem>> items;
    };

    QRVLearningDashboardCounter();
    ~QRVLearningDashboardCounter();

    Result count(QRVLicenseType license, QRVQuestionBank questionBank);

private:
    // How many stored questions carry each number (0: none any more), for the content file open now; numbers
    // not asked about before are looked up.
    const QHash<qint64, int>& contentQuestionIDs(const platform::store::Database* questions,
                                                 const QList<qint64>& ids);

    const platform::store::Database* m_contentFile = nullptr;
    QString m_contentPath;
    QHash<qint64, int> m_contentQuestionIDs;
};
