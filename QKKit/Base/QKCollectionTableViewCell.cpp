#include "QKKit/Base/QKCollectionTableViewCell.h"

#include "Platform/UI/CollectionView.h"

QKCollectionTableViewCell::QKCollectionTableViewCell(Style style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : QKTableViewCell(style, reuseIdentifier, parent) {}

QKCollectionTableViewCell::~QKCollectionTableViewCell() {
    // The collection is a child widget, destroyed after this part of the cell; it must not ask it anything.
    if (platform::ui::CollectionView* view = collectionView()) {
        view->setDelegate(nullptr);
        view->setDataSource(nullptr);
    }
}
