/*
 * Constructs and destroys the collection screen base, passing the parent straight to the kit's
 * class and adding nothing.
 */
#include "CustomUI/Cell/QRVBaseCollectionViewController.h"

#include "Platform/UI/CollectionView.h"

QRVBaseCollectionViewController::QRVBaseCollectionViewController(QObject* parent)
    : QKBaseCollectionViewController(parent) {}

QRVBaseCollectionViewController::~QRVBaseCollectionViewController() = default;
