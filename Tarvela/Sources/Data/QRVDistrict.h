/*
 * Declares the stored district row: a province link, a district number and two name columns, with
 * their storage description.
 */
#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A district of a province.
class QRVDistrict : public QRVStoredObject {
  public:
    QString objectID;
    qint64 provinceID = 0;
    qint64 districtID = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVDistrict>& storedClass();
};
