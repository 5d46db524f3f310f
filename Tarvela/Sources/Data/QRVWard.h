#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A ward or commune of a district.
class QRVWard : public QRVStoredObject {
  public:
    QString objectID;
    qint64 provinceID = 0;
    qint64 districtID = 0;
    qint64 wardID = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVWard>& storedClass();
};
