#pragma once

#include "Data/QRVActionType.h"
#include "Data/QRVContentType.h"
#include "Data/QRVObjectProtocol.h"
#include "Platform/Cloud/Value.h"

#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

// The action link of a tappable cloud item (promotion, offer, notification): what a tap does and what it
// points to. Conformers inherit the four fields, all empty on a new record, and the one reader of the
// four wire keys ("actionType", "contentType", "contentID", "targetURL") shared by documents and push
// payloads.
class QRVActionTypeProtocol : public virtual QRVObjectProtocol {
public:
    // None: the item does nothing when tapped.
    std::optional<QRVActionType> actionType;
    // Only meaningful with internalContent.
    std::optional<QRVContentType> internalContentType;
    // A promotion's or an offer's document ID, or a question ID in decimal.
    std::optional<QString> internalContentID;
    // The outside address of an externalBrowserURL link; opened only through the kit's allow-list.
    std::optional<QUrl> extBrowserURL;

    // Reads the four keys, each only when it holds text. Unrecognised or wrongly typed values are skipped
    // and never clear a field, except a "targetURL" text that forms no address, which leaves no address.
    // "contentID" is read only after a recognised "contentType".
    void parseActionData(const std::optional<QVariantMap>& data);
    // The same for a cloud document's fields.
    void parseActionData(const platform::cloud::Fields& data);

private:
    void parseActionData(const std::function<std::optional<QString>(const QString& key)>& textForKey);
};
