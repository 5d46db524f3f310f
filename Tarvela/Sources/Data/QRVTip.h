/*
 * One tip read from the tip file, whose members the Tip stored class fills in declaration order.
 */
#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

#include <optional>

// One tip of the tip content file.
class QRVTip : public QRVStoredObject {
  public:
    QString objectID;
    qint64 categoryID = 0;
    qint64 tipType = 0;
    qint64 sortIndex = 0;
    QString content;
    QString contentU;
    std::optional<QString> desc;
    std::optional<QString> descU;

    static const QRVStoredClass<QRVTip>& storedClass();
};
