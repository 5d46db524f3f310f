#pragma once

#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVContentEnableStatus.h"
#include "Data/QRVModel.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Value.h"

#include <QDateTime>
#include <QPixmap>
#include <QString>
#include <QUrl>

#include <optional>

// A house promotion of the "PromotionAds" collection: a banner and the link a tap follows. The built-in
// banners are made in code with only an action and a picture.
class QRVPromotionAd : public QRVModel, public QRVCloudRecordProtocol, public QRVActionTypeProtocol {
public:
    QRVPromotionAd() = delete;
    // A document that does not exist still gives a promotion, with every field but the identifier empty.
    explicit QRVPromotionAd(const platform::cloud::DocumentSnapshot& documentSnapshot);
    QRVPromotionAd(std::optional<QRVActionType> actionType, const std::optional<QPixmap>& bannerImage);
    ~QRVPromotionAd() override;

    // documentID, documentSnapshot and createAt come with the cloud record.
    std::optional<QDateTime> publishAt;
    std::optional<QRVContentEnableStatus> publishStatus;
    qint64 priorityIndex = 0;
    std::optional<QString> title;
    // Only the built-in banners have a picture of their own; published ones load bannerURL.
    std::optional<QPixmap> bannerImage;
    std::optional<QUrl> bannerURL;

    // {"publishStatus": raw status}, for the moderators' status update; a promotion without a status writes
    // waitingForReview.
    virtual platform::cloud::Fields dictionaryForPublishStatus() const;
    // Fills the fields from a document's data; no data changes nothing.
    virtual void parseData(const platform::cloud::Fields* data);
};
