/*
 * Reads a review from its cloud document and builds the two maps the service writes. The full map
 * is used both to add and to update a review; a one-field status map serves moderation.
 */
#include "Managers/QRVReview.h"

#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVUser.h"

using platform::cloud::Fields;
using platform::cloud::Value;

QRVReview::QRVReview() = default;

QRVReview::QRVReview(const platform::cloud::DocumentSnapshot& documentSnapshot) {
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVReview::~QRVReview() = default;

std::optional<Fields> QRVReview::dictionaryForCreate() const {
    // rating < 1 rejects both the unrated 0 and negative values.
    if (!businessID || rating < 1 || !user || !userID)
        return std::nullopt;
    std::optional<Fields> userMap = user->toDictionary();
    // The author's live account is gone, for example after a sign-out, so no map is written.
    if (!userMap)
        return std::nullopt;
    // Both stamps are server timestamps, so each write of this map sets createAt and updateAt
    // alike. publishStatus is always enable, so an update written with it re-enables the review.
    Fields map{{QStringLiteral("createAt"), Value::serverTimestamp()},
               {QStringLiteral("updateAt"), Value::serverTimestamp()},
               {QStringLiteral("user"), std::move(*userMap)},
               {QStringLiteral("userID"), *userID},
               {QStringLiteral("businessID"), *businessID},
               {QStringLiteral("rating"), rating},
               {QStringLiteral("publishStatus"), qint64(QRVContentEnableStatus::enable)}};
    // Without text the "content" key is left out, rather than written empty.
    if (content)
        map[QStringLiteral("content")] = *content;
    return map;
}

Fields QRVReview::dictionaryForPublishStatus() const {
    return {{QStringLiteral("publishStatus"),
             qint64(publishStatus.value_or(QRVContentEnableStatus::enable).rawValue())}};
}

void QRVReview::parseData(const Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    // The embedded author is replaced only when the data has a "user" map; otherwise the current
    // one stays.
    QRVUser::readEmbedded(*data, user);
    R::readText(*data, QStringLiteral("userID"), userID);
    R::readText(*data, QStringLiteral("businessID"), businessID);
    R::readText(*data, QStringLiteral("content"), content);
    // When no integer is read, rating keeps its value, 0 for a new review.
    if (const auto stars = R::integer(*data, QStringLiteral("rating")))
        rating = *stars;
    R::readEnum(*data, QStringLiteral("publishStatus"), publishStatus);
}

QString QRVReview::documentIDFor(const QString& businessID, const QString& userID) {
    // For example, listing "b1" and person "u9" give "b1_u9", so a second review by the same
    // person lands on the same document.
    return businessID + QLatin1Char('_') + userID;
}
