/*
 * Builds a notification either from a stored document or from a tapped push, and sends both
 * through one Fields parser. A push payload is first converted into document Fields. It is then
 * read with the same key readers, so both kinds fill the same members. The document constructor
 * sets the identifier before parsing. The push constructor sets it afterwards, from the name the
 * payload gives.
 */
#include "Managers/QRVNotification.h"

#include "Managers/QRVCloudDataReader.h"

namespace {

// A push payload's values in document form; values no document could hold (lists, dates) are left out.
platform::cloud::Fields fieldsFromPayload(const QVariantMap& payload) {
    // Conversion recurses into nested maps, so a payload of any depth becomes nested Fields.
    platform::cloud::Fields fields;
    for (auto it = payload.cbegin(); it != payload.cend(); ++it) {
        const QVariant& value = it.value();
        // Int, UInt and LongLong all become 64-bit integers, and types not listed are dropped. For
        // example, {"n": 2, "l": [1, 2]} keeps "n" as 2 and leaves out "l".
        switch (value.typeId()) {
        case QMetaType::QString:
            fields.emplace(it.key(), value.toString());
            break;
        case QMetaType::Bool:
            fields.emplace(it.key(), value.toBool());
            break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            fields.emplace(it.key(), value.toLongLong());
            break;
        case QMetaType::Double:
            fields.emplace(it.key(), value.toDouble());
            break;
        case QMetaType::QVariantMap:
            fields.emplace(it.key(), fieldsFromPayload(value.toMap()));
            break;
        default:
            break;
        }
    }
    return fields;
}

} // namespace

QRVNotification::QRVNotification(const platform::cloud::DocumentSnapshot& documentSnapshot)
    : QKNotification(std::nullopt) {
    // The identifier is set before parsing, and parseData never writes documentID, so a
    // "documentID" key in the data can only fill namedDocumentID.
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVNotification::QRVNotification(const QKNotification& notification, QRVActionType actionType)
    : QKNotification(std::nullopt) {
    // The alert's fields are copied first so that parseData(payload) can overwrite title and
    // message with the payload's own keys.
    payload = notification.payload;
    title = notification.title;
    message = notification.message;
    badge = notification.badge;
    this->actionType = actionType;
    parseData(payload);
    // The identifier is taken after parsing. A payload with no "documentID" text leaves
    // namedDocumentID absent, and the identifier then stays absent too.
    documentID = namedDocumentID;
}

QRVNotification::~QRVNotification() = default;

std::optional<QString> QRVNotification::analyticsDocumentID() const {
    // For a push both values are equal. For a document, a "documentID" text in its data wins over
    // the snapshot's id.
    return namedDocumentID ? namedDocumentID : documentID;
}

void QRVNotification::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readText(*data, QStringLiteral("documentID"), namedDocumentID);
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    R::readDate(*data, QStringLiteral("publishAt"), publishAt);
    R::readEnum(*data, QStringLiteral("publishStatus"), publishStatus);
    R::readURL(*data, QStringLiteral("imageURL"), imageURL);
    R::readText(*data, QStringLiteral("title"), title);
    R::readText(*data, QStringLiteral("message"), message);
    // Action data is read last, after the keys common to both sources.
    parseActionData(*data);
}

void QRVNotification::parseData(const std::optional<QVariantMap>& data) {
    if (!data)
        return;
    // An absent payload returns above and leaves every field as it was; a present one is read like
    // a document's data.
    const platform::cloud::Fields fields = fieldsFromPayload(*data);
    parseData(&fields);
}
