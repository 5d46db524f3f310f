#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A tab of the traffic-law screen; the tabs are these rows in ascending sortIndex.
class QRVLawCommonCategory : public QRVStoredObject {
  public:
    QString objectID;
    qint64 catID = 0;
    qint64 sortIndex = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVLawCommonCategory>& storedClass();
};
