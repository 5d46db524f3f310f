/*
 * The collection view's callbacks, each with an empty default, so a delegate overrides only what
 * it needs. The flow layout calls sizeForItem for every item on each prepare, and the collection
 * view calls the rest during its layout passes, scrolling and viewport mouse handling.
 */
#pragma once

#include "Platform/UI/IndexPath.h"

#include <QSizeF>

#include <optional>

namespace platform::ui {

class CollectionView;
class CollectionViewCell;
class CollectionViewLayout;

// What a collection reports, and the flow layout's question about item sizes.
class CollectionViewDelegate {
public:
    virtual ~CollectionViewDelegate() = default;

    // Absent: the flow layout's itemSize.
    virtual std::optional<QSizeF> sizeForItem(CollectionView* collectionView, CollectionViewLayout* layout,
                                              const IndexPath& indexPath) {
        return std::nullopt;
    }
    // Called once a new cell is parented to the viewport, before it gets its frame and is shown.
    virtual void willDisplayCell(CollectionView* collectionView, CollectionViewCell* cell,
                                 const IndexPath& indexPath) {}
    // Called when a cell scrolls out of the wanted items or a reload drops it, just before it is
    // hidden and queued.
    virtual void didEndDisplayingCell(CollectionView* collectionView, CollectionViewCell* cell,
                                      const IndexPath& indexPath) {}
    // Called on a left release inside the same cell that was pressed, if that cell is still shown.
    virtual void didSelectItem(CollectionView* collectionView, const IndexPath& indexPath) {}
    virtual void scrollViewDidScroll(CollectionView* collectionView) {}
    virtual void scrollViewDidEndDecelerating(CollectionView* collectionView) {}
};

} // namespace platform::ui
