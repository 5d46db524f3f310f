#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A tip category of the tip content file (part of its schema; nothing reads it).
class QRVTipCategory : public QRVStoredObject {
  public:
    QString objectID;
    qint64 categoryID = 0;
    qint64 tipType = 0;
    qint64 sortIndex = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVTipCategory>& storedClass();
};
