/*
 * Converts a directory listing between its fields and cloud document maps. The snapshot
 * constructor copies the identifier and fills fields through parseData, where a missing key or a
 * value of the wrong type keeps the field's current value. The four map builders serve creating,
 * editing, moderating and review statistics. Create and edit share addEditableFields, so both
 * write the same editable keys in the same forms.
 */
#include "Managers/QRVBusiness.h"

#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVUser.h"

using platform::cloud::Fields;
using platform::cloud::Value;

namespace {

// Writes the key only when the text is set; an unset field leaves the map without that key rather
// than writing an empty value.
void putText(Fields& map, const QString& key, const std::optional<QString>& text) {
    if (text)
        map[key] = *text;
}

// Stored as fully encoded text, the form readURL parses back strictly; for example, a space in a
// path is written as %20.
void putURL(Fields& map, const QString& key, const std::optional<QUrl>& url) {
    if (url)
        map[key] = url->toString(QUrl::FullyEncoded);
}

} // namespace

QRVBusiness::QRVBusiness() = default;

// The identifier and snapshot are kept even for a document that does not exist; parseData runs
// only when it does.
QRVBusiness::QRVBusiness(const platform::cloud::DocumentSnapshot& documentSnapshot) {
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVBusiness::~QRVBusiness() = default;

// An unset status counts as waitingForReview, so the create and publish-status maps always carry a
// number.
qint64 QRVBusiness::publishStatusRawValue() const {
    return publishStatus.value_or(QRVContentEnableStatus::waitingForReview).rawValue();
}

// Shared by create and edit; the type is written as its raw number (1 teacher, 2 school) and only
// when set.
void QRVBusiness::addEditableFields(Fields& map) const {
    if (type)
        map[QStringLiteral("type")] = qint64(type->rawValue());
    putText(map, QStringLiteral("name"), name);
    putText(map, QStringLiteral("nameU"), nameU);
    putText(map, QStringLiteral("instruction"), instruction);
    putText(map, QStringLiteral("avatarPath"), avatarPath);
    putURL(map, QStringLiteral("avatarURL"), avatarURL);
    putText(map, QStringLiteral("certificatePath"), certificatePath);
    putURL(map, QStringLiteral("certificateURL"), certificateURL);
    putText(map, QStringLiteral("phone"), phone);
    putText(map, QStringLiteral("email"), email);
    putText(map, QStringLiteral("website"), website);
    putText(map, QStringLiteral("address"), address);
    // The division identifiers are always written (0 for none), so every listing answers the division
    // filters.
    map[QStringLiteral("provinceID")] = provinceID.value_or(0);
    putText(map, QStringLiteral("provinceName"), provinceName);
    map[QStringLiteral("districtID")] = districtID.value_or(0);
    putText(map, QStringLiteral("districtName"), districtName);
    map[QStringLiteral("wardID")] = wardID.value_or(0);
    putText(map, QStringLiteral("wardName"), wardName);
}

// Statistics and verification are written from the fields as they stand, which is 0 and false for
// a listing built with the default constructor.
Fields QRVBusiness::dictionaryForCreate() const {
    Fields map{{QStringLiteral("createAt"), Value::serverTimestamp()},
               {QStringLiteral("updateAt"), Value::serverTimestamp()}};
    if (user)
        if (auto userMap = user->toDictionary())
            map[QStringLiteral("user")] = std::move(*userMap);
    putText(map, QStringLiteral("userID"), userID);
    addEditableFields(map);
    map[QStringLiteral("reviewCount")] = reviewCount;
    map[QStringLiteral("reviewTotalScore")] = reviewTotalScore;
    map[QStringLiteral("reviewAvg")] = reviewAvg;
    map[QStringLiteral("rankScore")] = rankScore;
    map[QStringLiteral("isVerified")] = isVerified;
    map[QStringLiteral("publishStatus")] = publishStatusRawValue();
    // The promoteStatus field is not consulted here.
    map[QStringLiteral("promoteStatus")] = qint64(QRVBusinessPromoteStatus::normal);
    return map;
}

Fields QRVBusiness::dictionaryForEdit() const {
    Fields map{{QStringLiteral("updateAt"), Value::serverTimestamp()}};
    addEditableFields(map);
    return map;
}

Fields QRVBusiness::dictionaryForPublishStatus() const {
    return {{QStringLiteral("publishStatus"), publishStatusRawValue()}};
}

// The caller sets the four statistics before building this map; updateAt is stamped with them.
Fields QRVBusiness::dictionaryForReviewInfos() const {
    return {{QStringLiteral("updateAt"), Value::serverTimestamp()},
            {QStringLiteral("reviewCount"), reviewCount},
            {QStringLiteral("reviewTotalScore"), reviewTotalScore},
            {QStringLiteral("reviewAvg"), reviewAvg},
            {QStringLiteral("rankScore"), rankScore}};
}

// A null pointer returns at once, leaving every field as it was.
void QRVBusiness::parseData(const Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    QRVUser::readEmbedded(*data, user);
    R::readEnum(*data, QStringLiteral("type"), type);
    R::readText(*data, QStringLiteral("name"), name);
    R::readText(*data, QStringLiteral("instruction"), instruction);
    R::readURL(*data, QStringLiteral("avatarURL"), avatarURL);
    R::readURL(*data, QStringLiteral("certificateURL"), certificateURL);
    R::readText(*data, QStringLiteral("phone"), phone);
    R::readText(*data, QStringLiteral("email"), email);
    R::readText(*data, QStringLiteral("website"), website);
    R::readText(*data, QStringLiteral("address"), address);
    R::readInt(*data, QStringLiteral("provinceID"), provinceID);
    R::readText(*data, QStringLiteral("provinceName"), provinceName);
    R::readInt(*data, QStringLiteral("districtID"), districtID);
    R::readText(*data, QStringLiteral("districtName"), districtName);
    R::readInt(*data, QStringLiteral("wardID"), wardID);
    R::readText(*data, QStringLiteral("wardName"), wardName);
    // The statistics are plain numbers rather than optionals, so they are read through integer()
    // and a missing or non-integer value keeps the current count.
    if (const auto count = R::integer(*data, QStringLiteral("reviewCount")))
        reviewCount = *count;
    if (const auto total = R::integer(*data, QStringLiteral("reviewTotalScore")))
        reviewTotalScore = *total;
    // Read into a temporary because reviewAvg is a plain double; a stored whole number such as 4
    // is not a double for the reader, so reviewAvg keeps its old value.
    std::optional<double> average;
    R::readDouble(*data, QStringLiteral("reviewAvg"), average);
    if (average)
        reviewAvg = *average;
    R::readEnum(*data, QStringLiteral("publishStatus"), publishStatus);
}

// The separator goes in only once text is already present. Example: address unset, ward "Ward 1",
// district unset, province "P" gives "Ward 1, P" with no leading comma.
QString QRVBusiness::fullAddress() const {
    QString text = address.value_or(QString());
    for (const std::optional<QString>* part : {&wardName, &districtName, &provinceName}) {
        if (!*part)
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += **part;
    }
    return text;
}
