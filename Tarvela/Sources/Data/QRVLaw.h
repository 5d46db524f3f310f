/*
 * Declares the law record as plain public fields, defaulted to empty or 0, which storedClass() in
 * the matching source file binds by name.
 */
#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// One traffic-law penalty, listed under its common category.
class QRVLaw : public QRVStoredObject {
  public:
    QString objectID;
    qint64 lawType = 0;
    qint64 catID = 0;
    qint64 commonCatID = 0;
    QString name;
    QString nameU;
    QString fineDesc;
    QString fineDescU;
    QString lawReference;
    QString lawReferenceU;

    static const QRVStoredClass<QRVLaw>& storedClass();
};
