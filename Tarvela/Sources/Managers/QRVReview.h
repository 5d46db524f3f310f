#pragma once

#include "Data/QRVContentEnableStatus.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/Value.h"

#include <QString>

#include <memory>
#include <optional>

class QRVUser;

// One person's rating and text for one listing: a document of "Reviews". A person keeps one review per
// listing; the service keeps it at "<businessID>_<userID>" (documentIDFor).
class QRVReview : public QRVCloudRecordProtocol {
public:
    QRVReview();
    // A document that does not exist gives a record with only its identifier.
    explicit QRVReview(const platform::cloud::DocumentSnapshot& documentSnapshot);
    ~QRVReview() override;

    // documentID, documentSnapshot and createAt (the time of the last write) come with the cloud record.
    std::shared_ptr<QRVUser> user;
    std::optional<QString> userID;
    std::optional<QString> businessID;
    std::optional<QString> content;
    // 1 to 5 stars; 0 is not rated.
    qint64 rating = 0;
    std::optional<QRVContentEnableStatus> publishStatus;

    // The map of an add and of an update alike: stamps, author, listing, text when set, rating and enabled.
    // None unless the review names its listing, is rated, and has an author with a live account and an
    // author identifier.
    virtual std::optional<platform::cloud::Fields> dictionaryForCreate() const;
    // {"publishStatus": raw status}, for the moderators' status update; a review without a status writes
    // enable, as a new review is.
    virtual platform::cloud::Fields dictionaryForPublishStatus() const;
    // Fills the fields from a document's data; no data changes nothing.
    virtual void parseData(const platform::cloud::Fields* data);

    // Where a person's review of a listing is kept.
    static QString documentIDFor(const QString& businessID, const QString& userID);
};
