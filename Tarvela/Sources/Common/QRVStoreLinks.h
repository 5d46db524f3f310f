#pragma once

#include <QUrl>

// The program's pages on the two mobile application stores, shared from the About screen, and the maker's own
// web site.
class QRVStoreLinks {
public:
    // The store identifier and package identifier are ours, not any other publisher's.
    static const QString& appStoreIdentifier();
    static const QString& packageIdentifier();

    // The platform's own store, Vietnamese storefront.
    static const QUrl& iOSStoreURL();
    static const QUrl& androidStoreURL();

    // A page of the maker's web site; `path` starts with "/".
    static QUrl makerWebPage(const QString& path);
};
