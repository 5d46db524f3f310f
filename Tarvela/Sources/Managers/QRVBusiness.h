#pragma once

#include "Data/QRVContentEnableStatus.h"
#include "Managers/QRVBusinessPromoteStatus.h"
#include "Managers/QRVBusinessType.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/Value.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

class QRVUser;

// One driving teacher or driving school of the directory: a document of "Businesses". The four maps are what
// the program writes for a new listing, an edit, a moderation status and the review statistics; a document
// read back fills only the fields a reader shows (not the owner's identifier, the search key, the file-store
// paths, the rank, verification or promotion).
class QRVBusiness : public QRVCloudRecordProtocol {
public:
    // Every field at its start value, for a new listing.
    QRVBusiness();
    // A document that does not exist gives a record with only its identifier.
    explicit QRVBusiness(const platform::cloud::DocumentSnapshot& documentSnapshot);
    ~QRVBusiness() override;

    // documentID, documentSnapshot and createAt come with the cloud record.
    std::shared_ptr<QRVUser> user;
    std::optional<QString> userID;
    std::optional<QRVBusinessType> type;
    std::optional<QString> name;
    // The name folded for searching, set by the submission form.
    std::optional<QString> nameU;
    std::optional<QString> instruction;
    std::optional<QString> avatarPath;
    std::optional<QUrl> avatarURL;
    std::optional<QString> certificatePath;
    std::optional<QUrl> certificateURL;
    std::optional<QString> phone;
    std::optional<QString> email;
    std::optional<QString> website;
    std::optional<QString> address;
    std::optional<qint64> provinceID;
    std::optional<QString> provinceName;
    std::optional<qint64> districtID;
    std::optional<QString> districtName;
    std::optional<qint64> wardID;
    std::optional<QString> wardName;
    qint64 reviewCount = 0;
    qint64 reviewTotalScore = 0;
    double reviewAvg = 0;
    double rankScore = 0;
    bool isVerified = false;
    std::optional<QRVContentEnableStatus> publishStatus;
    std::optional<QRVBusinessPromoteStatus> promoteStatus;

    // A new listing: stamps, owner, every set field, divisions (0 when none), statistics, waiting for review
    // unless a status is set, promotion always normal.
    virtual platform::cloud::Fields dictionaryForCreate() const;
    // An edit: the editable fields only, never the owner, statistics or moderation state.
    virtual platform::cloud::Fields dictionaryForEdit() const;
    virtual platform::cloud::Fields dictionaryForPublishStatus() const;
    virtual platform::cloud::Fields dictionaryForReviewInfos() const;
    // Fills the shown fields from a document's data; no data changes nothing.
    virtual void parseData(const platform::cloud::Fields* data);
    // The street address, ward, district and province that are set, joined by ", "; possibly empty.
    virtual QString fullAddress() const;

private:
    void addEditableFields(platform::cloud::Fields& map) const;
    qint64 publishStatusRawValue() const;
};
