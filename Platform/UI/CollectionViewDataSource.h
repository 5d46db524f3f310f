#pragma once

#include "Platform/UI/IndexPath.h"

#include <memory>

namespace platform::ui {

class CollectionView;
class CollectionViewCell;

// What a collection shows; cells are asked for the items on screen only.
class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;

    virtual int numberOfSections(CollectionView* collectionView) { return 1; }
    virtual int numberOfItems(CollectionView* collectionView, int section) = 0;
    // A dequeued cell or a new one; null shows nothing there.
    virtual std::unique_ptr<CollectionViewCell> cellForItem(CollectionView* collectionView,
                                                            const IndexPath& indexPath) = 0;
};

} // namespace platform::ui
