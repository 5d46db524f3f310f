#pragma once

#include "Data/QRVStoredObject.h"

#include <QList>
#include <QString>

// The learner's record of one question under one licence class, in the user-history file.
class QRVQuestionHistory : public QRVStoredObject {
  public:
    QString objectID;
    qint64 licenseType = 0;
    qint64 questionID = 0;
    qint64 questionType = 0;
    qint64 learnedCount = 0;
    qint64 wrongCount = 0; // wrong answers in a row ending with the latest answer
    bool isWrongAnswer = false;
    QList<qint64> lastAnswers;

    static const QRVStoredClass<QRVQuestionHistory>& storedClass();
};
