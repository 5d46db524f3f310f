#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A province or centrally governed city.
class QRVProvince : public QRVStoredObject {
  public:
    QString objectID;
    qint64 provinceID = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVProvince>& storedClass();
};
