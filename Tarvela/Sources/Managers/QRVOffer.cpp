/*
 * Builds an offer from a cloud document and reads its fields. The identifier and snapshot are kept
 * even when the document does not exist. The button colour is accepted only as exactly six
 * hexadecimal digits.
 */
#include "Managers/QRVOffer.h"

#include "Managers/QRVCloudDataReader.h"
#include "QKKit/Extensions/QKColorExtensions.h"

#include <QRegularExpression>

QRVOffer::QRVOffer(const platform::cloud::DocumentSnapshot& documentSnapshot) {
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVOffer::~QRVOffer() = default;

void QRVOffer::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readDate(*data, QStringLiteral("createAt"), createAt);
    R::readDate(*data, QStringLiteral("publishAt"), publishAt);
    R::readEnum(*data, QStringLiteral("publishStatus"), publishStatus);
    R::readURL(*data, QStringLiteral("bannerURL"), bannerURL);
    R::readText(*data, QStringLiteral("title"), title);
    R::readText(*data, QStringLiteral("content"), content);
    R::readText(*data, QStringLiteral("actionTitle"), actionTitle);
    std::optional<QString> color;
    R::readText(*data, QStringLiteral("actionBGColor"), color);
    // An invalid colour text assigns none, clearing any colour read before; when the key is absent
    // the colour is left as it was.
    if (color)
        actionBGColor = actionColor(*color);
    parseActionData(*data);
}

std::optional<QColor> QRVOffer::actionColor(const QString& text) {
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9A-F]{6}$"));
    // Every hash sign is removed before trimming and upper-casing: " #ff8800 " becomes "FF8800",
    // which matches, while "#F80" becomes "F80", which fails and gives none.
    const QString cleaned = QString(text).remove(QLatin1Char('#')).trimmed().toUpper();
    if (!sixDigits.match(cleaned).hasMatch())
        return std::nullopt;
    return QKColorExtensions::colorWith(cleaned);
}
