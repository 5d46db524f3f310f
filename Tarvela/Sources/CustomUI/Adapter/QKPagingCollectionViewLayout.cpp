#include "CustomUI/Adapter/QKPagingCollectionViewLayout.h"

#include "Platform/UI/CollectionView.h"

#include <algorithm>
#include <cmath>

QPointF QKPagingCollectionViewLayout::targetContentOffset(QPointF proposed, QPointF velocity) const {
    platform::ui::CollectionView* view = collectionView();
    const qreal pageWidth = itemWidth + itemSpacing;
    // Without a page width there is no page to snap to (and nothing to divide by).
    if (!view || pageWidth <= 0)
        return proposed;

    // The offset where the drag ended, not where the glide would stop; page 0 rests at -inset.
    const qreal position = (view->contentOffset().x() + view->contentInset().left()) / pageWidth;
    qreal page = 0;
    if (velocity.x() < 0)
        page = std::ceil(position) - 1;
    else if (velocity.x() > 0)
        page = std::floor(position) + 1;
    else
        page = std::round(position);
    page = std::max(page, qreal(0));
    page = std::min(page, itemCount - 1);

    if (pageControl && page >= 0 && page < pageControl->numberOfPages())
        pageControl->setCurrentPage(int(page));

    return {page * pageWidth - view->contentInset().left(), 0};
}
