#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// One question slot of a fixed exam; an exam's questions are its slots in ascending sortIndex.
class QRVExamQuestion : public QRVStoredObject {
  public:
    QString objectID;
    qint64 licenseType = 0;
    qint64 examID = 0;
    qint64 questionID = 0;
    qint64 sortIndex = 0;

    static const QRVStoredClass<QRVExamQuestion>& storedClass();
};
