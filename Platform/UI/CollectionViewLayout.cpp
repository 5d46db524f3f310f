/*
 * Passes a layout's invalidation on to the collection view it is set on.
 */
#include "Platform/UI/CollectionViewLayout.h"

#include "Platform/UI/CollectionView.h"

namespace platform::ui {

void CollectionViewLayout::invalidateLayout() {
    if (m_collectionView)
        m_collectionView->invalidateLayout();
}

} // namespace platform::ui
