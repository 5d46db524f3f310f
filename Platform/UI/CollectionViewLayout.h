#pragma once

#include "Platform/UI/LayoutAttributes.h"

#include <QList>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace platform::ui {

class CollectionView;

// Places a collection's items. The collection view prepares the layout after every reload and invalidation,
// then asks it for the content size and for the items in the rectangle it shows.
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    // The collection view that uses the layout; null until the layout is set on one.
    CollectionView* collectionView() const { return m_collectionView; }

    virtual void prepare() {}
    virtual QSizeF collectionViewContentSize() const = 0;
    virtual QList<LayoutAttributes> layoutAttributesForElements(const QRectF& rect) const = 0;
    virtual std::optional<LayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const = 0;
    // Where a scroll that would stop at proposed comes to rest; paging layouts snap here.
    virtual QPointF targetContentOffset(QPointF proposed, QPointF velocity) const { return proposed; }

    // Makes the collection view prepare the layout again before it next lays out.
    void invalidateLayout();

private:
    CollectionView* m_collectionView = nullptr;
    friend class CollectionView;
};

} // namespace platform::ui
