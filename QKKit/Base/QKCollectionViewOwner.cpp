/*
 * Implements the shared collection owner: connectCollectionView() wires the owner into a
 * collection as data source, delegate and, for a QKCollectionViewLayout, layout delegate. After
 * that, every question from the collection or its layout lands in a qkcv_ hook. The same size hook
 * serves both the flow layout and the free layout, so a subclass sizes its items once for either.
 */
#include "QKKit/Base/QKCollectionViewOwner.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "QKKit/Base/QKCollectionViewLayout.h"

using platform::ui::CollectionView;
using platform::ui::CollectionViewCell;
using platform::ui::IndexPath;

// Only records the collection; unlike connectCollectionView() it sets no data source, delegate or
// layout delegate.
void QKCollectionViewOwner::setCollectionView(CollectionView* collectionView) {
    m_collectionView = collectionView;
}

void QKCollectionViewOwner::connectCollectionView(CollectionView* collectionView) {
    // The reference is stored even when null, so passing null clears collectionView() before the
    // early return.
    m_collectionView = collectionView;
    if (!collectionView)
        return;
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    // The layout delegate is set only when the collection's layout at this moment is a
    // QKCollectionViewLayout; a layout swapped in later needs another connect call.
    if (auto* layout = dynamic_cast<QKCollectionViewLayout*>(collectionView->collectionViewLayout()))
        layout->setDelegate(this);
}

void QKCollectionViewOwner::qkcv_reloadData(bool isNeedPrepareData) {
    if (isNeedPrepareData)
        qkcv_prepareData();
    if (m_collectionView)
        m_collectionView->reloadData();
}

std::unique_ptr<CollectionViewCell> QKCollectionViewOwner::qkcv_cellForItemIn(CollectionView*,
                                                                              const IndexPath&) {
    return std::make_unique<CollectionViewCell>();
}

int QKCollectionViewOwner::numberOfSections(CollectionView* collectionView) {
    return qkcv_numberOfSectionsIn(collectionView);
}

int QKCollectionViewOwner::numberOfItems(CollectionView* collectionView, int section) {
    return qkcv_numberOfItemsIn(collectionView, section);
}

// Always returns a value, never std::nullopt, so the hook's size is used even when it is the
// base's 0x0.
std::optional<QSizeF> QKCollectionViewOwner::sizeForItem(CollectionView* collectionView,
                                                         platform::ui::CollectionViewLayout*,
                                                         const IndexPath& indexPath) {
    return qkcv_sizeForItemIn(collectionView, indexPath);
}

std::unique_ptr<CollectionViewCell> QKCollectionViewOwner::cellForItem(CollectionView* collectionView,
                                                                       const IndexPath& indexPath) {
    return qkcv_cellForItemIn(collectionView, indexPath);
}

void QKCollectionViewOwner::willDisplayCell(CollectionView* collectionView, CollectionViewCell* cell,
                                            const IndexPath& indexPath) {
    qkcv_willDisplaycellIn(collectionView, cell, indexPath);
}

void QKCollectionViewOwner::didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) {
    qkcv_didSelectItemIn(collectionView, indexPath);
}

QSizeF QKCollectionViewOwner::customlayoutSizeForItemAt(CollectionView* collectionView,
                                                        QKCollectionViewLayout*, const IndexPath& indexPath) {
    return qkcv_sizeForItemIn(collectionView, indexPath);
}

QPointF QKCollectionViewOwner::customlayoutOriginForItemAt(CollectionView* collectionView,
                                                           QKCollectionViewLayout*,
                                                           const IndexPath& indexPath) {
    return qkcv_originForItemIn(collectionView, indexPath);
}
