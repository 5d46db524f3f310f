#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>
#include <QVariantMap>

#include <optional>

// The stored outcome of the last attempt at one exam, in the user-history file.
class QRVExamResultRealm : public QRVStoredObject {
  public:
    QString objectID;
    qint64 licenseType = 0;
    qint64 examID = 0;
    qint64 resultState = 0; // QRVExamResultState raw value
    qint64 correctNum = 0;
    qint64 failNum = 0;
    qint64 notSubmitNum = 0;
    qint64 failSepcialNum = 0;
    // Compact JSON object: question number -> {"state": 0..3, "anws": [1..4, ...]}.
    std::optional<QString> questionStateData;

    // An unsaved row for a scored attempt, with a fresh objectID. An absent state map, or one that cannot be
    // written as JSON, leaves questionStateData absent.
    static QRVExamResultRealm make(qint64 licenseType, qint64 examID, bool passed, qint64 correctNum,
                                   qint64 failNum, qint64 notSubmitNum, qint64 failSepcialNum,
                                   const std::optional<QVariantMap>& questionStates);

    static const QRVStoredClass<QRVExamResultRealm>& storedClass();
};
