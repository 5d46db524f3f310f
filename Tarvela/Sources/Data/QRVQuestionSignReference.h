#pragma once

#include "Data/QRVStoredObject.h"

#include <QString>

// Links one question to one sign; a question's rows in stored order are the order its page lists the signs.
class QRVQuestionSignReference : public QRVStoredObject {
  public:
    QString objectID;
    qint64 questionID = 0;
    QString signID;

    static const QRVStoredClass<QRVQuestionSignReference>& storedClass();
};
