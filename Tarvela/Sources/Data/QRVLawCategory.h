#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// A law category of the law content file (part of its schema; nothing reads it).
class QRVLawCategory : public QRVStoredObject {
  public:
    QString objectID;
    qint64 lawType = 0;
    qint64 catID = 0;
    qint64 sortIndex = 0;
    QString name;
    QString nameU;

    static const QRVStoredClass<QRVLawCategory>& storedClass();
};
