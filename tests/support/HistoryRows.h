#pragma once

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestionHistory.h"

#include <QRegularExpression>
#include <QStringList>

#include <ostream>
#include <vector>

// One answer record as a test compares it. A record the test made itself keeps its objectID (it starts with
// "earlier-"); a record the manager made reads "new" when its objectID is a fresh UUID.
struct HistoryRow {
    QString id;
    qint64 license = 0;
    qint64 questionID = 0;
    qint64 questionType = 0;
    qint64 learned = 0;
    qint64 wrongInARow = 0;
    bool lastWrong = false;
    QList<qint64> lastAnswers;

    bool operator==(const HistoryRow&) const = default;
};

inline void PrintTo(const HistoryRow& row, std::ostream* out) {
    QStringList picked;
    for (qint64 n : row.lastAnswers)
        picked.append(QString::number(n));
    *out << '\n'
         << row.id.toStdString() << " licence " << row.license << " question " << row.questionID << " topic "
         << row.questionType << ": learned " << row.learned << ", wrong in a row " << row.wrongInARow << ", "
         << (row.lastWrong ? "last wrong" : "last right") << " [" << picked.join(',').toStdString() << ']';
}

// Every answer record of the open history file, in stored order.
inline std::vector<HistoryRow> historyRows() {
    const auto& db = QRVDatabaseManager::shared()._realmLicensePracticeHistory600;
    if (!db)
        return {{QStringLiteral("no history file")}};
    static const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    std::vector<HistoryRow> rows;
    for (const platform::store::Object& object :
         db->objects({QRVQuestionHistory::storedClass().className()})) {
        const QRVQuestionHistory h = QRVQuestionHistory::storedClass().fromObject(object, db.get());
        const QString id = h.objectID.startsWith(QLatin1String("earlier-")) ? h.objectID
                           : uuid.match(h.objectID).hasMatch()              ? QStringLiteral("new")
                                                                            : "bad id " + h.objectID;
        rows.push_back({id, h.licenseType, h.questionID, h.questionType, h.learnedCount, h.wrongCount,
                        h.isWrongAnswer, h.lastAnswers});
    }
    return rows;
}
