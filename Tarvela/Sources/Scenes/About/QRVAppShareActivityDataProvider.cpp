/*
 * Builds what the About screen's share sheet hands out: every activity type gets the same text,
 * the app's name followed by the iOS and the Android store link, one a line. Link previews get a
 * separate two-line title.
 */
#include "Scenes/About/QRVAppShareActivityDataProvider.h"

#include "Common/QRVStoreLinks.h"

QString QRVAppShareActivityDataProvider::shareText() {
    return QStringLiteral("Tarvela Feldane\nApp iOS: ") + QRVStoreLinks::iOSStoreURL().toString() +
           QStringLiteral("\nApp Android: ") + QRVStoreLinks::androidStoreURL().toString();
}

QString QRVAppShareActivityDataProvider::item(platform::ui::ActivityViewController::ActivityType) {
    return shareText();
}

std::optional<QString> QRVAppShareActivityDataProvider::linkMetadataTitle() {
    return QStringLiteral("Tarvela\nFeldane");
}
