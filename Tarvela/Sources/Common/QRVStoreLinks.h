#pragma once

#include <QUrl>

// The program's pages on the two mobile application stores, shared from the About screen.
class QRVStoreLinks {
public:
    // The store identifier and package identifier are ours, not any other publisher's.
    static const QString& appStoreIdentifier();
    static const QString& packageIdentifier();

    // The platform's own store, Vietnamese storefront.
    static const QUrl& iOSStoreURL();
    static const QUrl& androidStoreURL();
};
