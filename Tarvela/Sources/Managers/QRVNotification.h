#pragma once

#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVContentEnableStatus.h"
#include "Managers/QKNotification.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// A notification the maker publishes in the "Notifications" collection, or a tapped push that carries a
// content link. Both read their data with the same reader, so a push payload may carry every document key.
// A read document is always addressed by its own identifier: a "documentID" text in its data only names it
// in analytics, so a stale or forged value cannot turn a write towards another document.
class QRVNotification : public QKNotification, public QRVCloudRecordProtocol, public QRVActionTypeProtocol {
public:
    // A document without data gives a notification with only its identifier.
    explicit QRVNotification(const platform::cloud::DocumentSnapshot& documentSnapshot);
    // A push: its payload, title, message and badge, then the payload read again, so that the payload's own
    // keys win over what the alert gave. A push has no document of its own; the one its payload names
    // becomes its identifier.
    QRVNotification(const QKNotification& notification, QRVActionType actionType);
    ~QRVNotification() override;

    std::optional<QDateTime> publishAt;
    std::optional<QRVContentEnableStatus> publishStatus;
    std::optional<QUrl> imageURL;
    // The "documentID" text of the data, kept apart from the identifier.
    std::optional<QString> namedDocumentID;

    // The identifier analytics events name: the data's own name for the notification, else its identifier.
    std::optional<QString> analyticsDocumentID() const;

    // Fills the fields found in the data; values of another type leave their field as it was.
    virtual void parseData(const platform::cloud::Fields* data);
    // A push payload: its text, number, truth and map values are read as a document's would be.
    void parseData(const std::optional<QVariantMap>& payload);
};
