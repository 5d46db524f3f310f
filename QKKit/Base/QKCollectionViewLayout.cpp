/*
 * Lays out section 0 of a collection from positions its delegate supplies. prepare() caches one
 * frame per item along with the content size, and the query methods only read that cache, so they
 * give stale or empty results until prepare() runs again.
 */
#include "QKKit/Base/QKCollectionViewLayout.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "QKKit/Base/QKCollectionViewLayoutDelegate.h"

using platform::ui::IndexPath;
using platform::ui::LayoutAttributes;

namespace {

// Open overlap for spans of some length; a span of no length counts when it lies inside or on the edge.
bool overlaps(qreal a0, qreal a1, qreal b0, qreal b1) {
    // Example: a zero-width frame at x=10 meets the span 0..10 because 10 <= 10. Two spans 0..10
    // and 10..20 of some length only touch and do not overlap, because 10 < 10 fails.
    if (a0 == a1 || b0 == b1)
        return a0 <= b1 && b0 <= a1;
    return a0 < b1 && b0 < a1;
}

bool intersects(const QRectF& a, const QRectF& b) {
    return overlaps(a.left(), a.right(), b.left(), b.right()) &&
           overlaps(a.top(), a.bottom(), b.top(), b.bottom());
}

} // namespace

QKCollectionViewLayoutDelegate* QKCollectionViewLayout::delegate() const {
    // A QObject delegate that has since been destroyed reads null through the QPointer, so the
    // stale raw pointer is never returned; a non-QObject delegate is returned as is and must
    // outlive the layout.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKCollectionViewLayout::setDelegate(QKCollectionViewLayoutDelegate* delegate) {
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void QKCollectionViewLayout::prepare() {
    m_layoutAttributesData.clear();
    m_contentSizeWidth = 0;
    m_contentSizeHeight = 0;
    QKCollectionViewLayoutDelegate* layoutDelegate = delegate();
    platform::ui::CollectionView* view = collectionView();
    if (!layoutDelegate || !view || !view->dataSource())
        return;
    // Only section 0 is asked for; items in any other section get no attributes.
    const int count = view->dataSource()->numberOfItems(view, 0);
    if (count < 1)
        return;
    QList<LayoutAttributes> section;
    section.reserve(count);
    for (int i = 0; i < count; ++i) {
        const IndexPath indexPath = IndexPath::forItem(i, 0);
        const QPointF origin = layoutDelegate->customlayoutOriginForItemAt(view, this, indexPath);
        const QSizeF size = layoutDelegate->customlayoutSizeForItemAt(view, this, indexPath);
        const QRectF frame(origin, size);
        section.append({indexPath, frame});
        // The content size grows to the farthest edges, e.g. items at (0,0) 100x50 and (120,10)
        // 80x80 give 200x90. Origins are not subtracted, so space left of or above the first item
        // is kept.
        m_contentSizeWidth = std::max(m_contentSizeWidth, frame.right());
        m_contentSizeHeight = std::max(m_contentSizeHeight, frame.bottom());
    }
    m_layoutAttributesData.append(section);
}

QSizeF QKCollectionViewLayout::collectionViewContentSize() const {
    return {m_contentSizeWidth, m_contentSizeHeight};
}

QList<LayoutAttributes> QKCollectionViewLayout::layoutAttributesForElements(const QRectF& rect) const {
    QList<LayoutAttributes> found;
    for (const QList<LayoutAttributes>& section : m_layoutAttributesData)
        for (const LayoutAttributes& attributes : section)
            if (intersects(attributes.frame, rect))
                found.append(attributes);
    return found;
}

std::optional<LayoutAttributes>
QKCollectionViewLayout::layoutAttributesForItem(const IndexPath& indexPath) const {
    // An out-of-range section or item gives no value rather than failing.
    if (indexPath.section < 0 || indexPath.section >= m_layoutAttributesData.size())
        return std::nullopt;
    const QList<LayoutAttributes>& section = m_layoutAttributesData[indexPath.section];
    if (indexPath.item() < 0 || indexPath.item() >= section.size())
        return std::nullopt;
    return section[indexPath.item()];
}
