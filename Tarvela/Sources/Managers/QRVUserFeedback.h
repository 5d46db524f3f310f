#pragma once

#include "Data/QRVModel.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

// One "UserFeedbacks" document as the administrators' moderation reads it. Keys other than these (other
// extra or caller attributes) are not read.
class QRVUserFeedback : public QRVModel {
public:
    QRVUserFeedback() = delete;
    explicit QRVUserFeedback(const platform::cloud::DocumentSnapshot& documentSnapshot);
    ~QRVUserFeedback() override;

    std::optional<QString> documentID;
    std::optional<platform::cloud::DocumentSnapshot> documentSnapshot;
    std::optional<QDateTime> createAt;
    std::optional<QString> invocationType;
    std::optional<QString> reportType;
    std::optional<QString> systemName;
    std::optional<QString> systemVersion;
    std::optional<QString> screenSize;
    std::optional<QString> deviceModel;
    std::optional<QString> appVersion;
    std::optional<QString> licenseType;
    std::optional<QString> content;
    std::optional<QString> email;
    std::optional<QUrl> imageURL;

    void parseData(const platform::cloud::Fields* data);
    // One "Label: value" line per field that is not blank, then "Create At: " and the date (no final line
    // feed) when there is one. The picture address is not part of it.
    QString adminDescription() const;
};
