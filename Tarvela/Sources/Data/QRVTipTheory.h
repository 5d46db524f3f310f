#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// One numbered section of the tip-theory screen.
class QRVTipTheory : public QRVStoredObject {
  public:
    QString objectID;
    QString title;
    QString content;
    QString titleU;
    QString contentU;

    static const QRVStoredClass<QRVTipTheory>& storedClass();
};
