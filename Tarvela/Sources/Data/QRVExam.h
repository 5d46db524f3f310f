#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A fixed mock exam of one licence class (content file), or the unsaved random exam of the exam list.
class QRVExam : public QRVStoredObject {
  public:
    QString objectID;
    qint64 licenseType = 0;
    qint64 examID = 0;
    qint64 sortIndex = 0;

    // Transient: true only on the random exam, whose questions come from the random builder.
    bool isRandomExam = false;

    // "Bài thi thử lý thuyết GPLX hạng " and the licence's short name; empty without a valid licence.
    virtual QString examTitle() const;
    // The exam's rules in four lines; empty without a valid licence.
    virtual QString examDescription() const;

    static const QRVStoredClass<QRVExam>& storedClass();
};
