#pragma once

#include "Data/QRVStoredObject.h"

#include <QDateTime>
#include <QString>

#include <optional>

// A bookmarked question of one licence class, in the user-history file.
class QRVQuestionBookmark : public QRVStoredObject {
public:
    QString objectID;
    qint64 licenseType = 0;
    qint64 questionID = 0;
    std::optional<QDateTime> createAt;

    static const QRVStoredClass<QRVQuestionBookmark>& storedClass();
};
