/*
 * Builds the two store addresses and the maker's web pages from fixed identifiers. Each address
 * and identifier is a function-local static, made on the first call and then returned by reference
 * for the life of the process.
 */
#include "Common/QRVStoreLinks.h"

const QString& QRVStoreLinks::appStoreIdentifier() {
    static const QString identifier = QStringLiteral("6470215870");
    return identifier;
}

const QString& QRVStoreLinks::packageIdentifier() {
    static const QString identifier = QStringLiteral("com.tarvela.app");
    return identifier;
}

const QUrl& QRVStoreLinks::iOSStoreURL() {
    // The identifier comes through its accessor, so its static is ready before this one is built,
    // whichever of the two is asked for first.
    static const QUrl url(QStringLiteral("https://apps.apple.com/vn/app/id") + appStoreIdentifier());
    return url;
}

const QUrl& QRVStoreLinks::androidStoreURL() {
    static const QUrl url(QStringLiteral("https://play.google.com/store/apps/details?id=") +
                          packageIdentifier());
    return url;
}

QUrl QRVStoreLinks::makerWebPage(const QString& path) {
    return QUrl(QStringLiteral("https://tarvela.app") + path);
}
