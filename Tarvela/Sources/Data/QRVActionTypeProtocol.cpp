/*
 * Reads an item's action link from either a push payload's map or a cloud document's fields. Each
 * public overload turns its source into a key-to-text lookup, and one private reader applies the
 * same rules through that lookup.
 */
#include "Data/QRVActionTypeProtocol.h"

void QRVActionTypeProtocol::parseActionData(const std::optional<QVariantMap>& data) {
    if (!data)
        return;
    parseActionData([&data](const QString& key) -> std::optional<QString> {
        const QVariant value = data->value(key);
        // Only a QString-typed variant counts; a number or a list under a key reads as absent and
        // so leaves the field as it was.
        if (value.typeId() != QMetaType::QString)
            return std::nullopt;
        return value.toString();
    });
}

void QRVActionTypeProtocol::parseActionData(const platform::cloud::Fields& data) {
    parseActionData([&data](const QString& key) -> std::optional<QString> {
        const auto found = data.find(key);
        if (found == data.end())
            return std::nullopt;
        return found->second.text();
    });
}

void QRVActionTypeProtocol::parseActionData(
    const std::function<std::optional<QString>(const QString& key)>& textForKey) {
    // Each key is read on its own, so an unrecognised actionType does not stop contentType or
    // targetURL from being read.
    if (const auto text = textForKey(QStringLiteral("actionType"))) {
        if (const auto type = QRVActionType::fromRawValue(*text))
            actionType = type;
    }
    if (const auto text = textForKey(QStringLiteral("contentType"))) {
        if (const auto type = QRVContentType::fromRawValue(*text)) {
            internalContentType = type;
            if (auto contentID = textForKey(QStringLiteral("contentID")))
                internalContentID = std::move(contentID);
        }
    }
    if (const auto text = textForKey(QStringLiteral("targetURL"))) {
        // In StrictMode QUrl marks malformed text invalid instead of correcting it, so such a text
        // ends here and clears the field.
        const QUrl url(*text, QUrl::StrictMode);
        extBrowserURL = url.isValid() && !url.isEmpty() ? std::optional<QUrl>(url) : std::nullopt;
    }
}
