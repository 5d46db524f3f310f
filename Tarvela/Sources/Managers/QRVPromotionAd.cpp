/*
 * Builds a promotion either from a cloud document or, for the built-in banners, from an action and
 * a picture, and writes its publish status back as a one-field map.
 */
#include "Managers/QRVPromotionAd.h"

#include "Managers/QRVCloudDataReader.h"

QRVPromotionAd::QRVPromotionAd(const platform::cloud::DocumentSnapshot& documentSnapshot) {
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVPromotionAd::QRVPromotionAd(std::optional<QRVActionType> actionType,
                               const std::optional<QPixmap>& bannerImage)
    : bannerImage(bannerImage) {
    // actionType belongs to a base class, so it cannot go in the member initializer list and is
    // set in the body.
    this->actionType = actionType;
}

QRVPromotionAd::~QRVPromotionAd() = default;

platform::cloud::Fields QRVPromotionAd::dictionaryForPublishStatus() const {
    const QRVContentEnableStatus status = publishStatus.value_or(QRVContentEnableStatus::waitingForReview);
    // The raw status is widened to qint64 so that the map holds a cloud integer value.
    return {{QStringLiteral("publishStatus"), qint64(status.rawValue())}};
}

void QRVPromotionAd::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    R::readDate(*data, QStringLiteral("publishAt"), publishAt);
    R::readEnum(*data, QStringLiteral("publishStatus"), publishStatus);
    R::readText(*data, QStringLiteral("title"), title);
    // When no integer is read, priorityIndex keeps its value, which is 0 for a new promotion.
    if (const auto index = R::integer(*data, QStringLiteral("priorityIndex")))
        priorityIndex = *index;
    R::readURL(*data, QStringLiteral("bannerURL"), bannerURL);
    parseActionData(*data);
}
