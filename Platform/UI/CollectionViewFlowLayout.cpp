/*
 * Lays items out in lines within sections, working in "along" and "across" coordinates so that one
 * loop serves both directions. prepare computes every item's frame once from the view's viewport
 * size and item counts, and the delegate's sizes when it gives them. The queries then scan those
 * stored frames.
 */
#include "Platform/UI/CollectionViewFlowLayout.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewDelegate.h"

#include <QWidget>

namespace platform::ui {

void CollectionViewFlowLayout::prepare() {
    m_sections.clear();
    m_contentSize = {};
    CollectionView* cv = collectionView();
    // Without a collection view the layout stays empty, with a zero content size.
    if (!cv)
        return;
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    // Work in (along, across) coordinates: "along" is the direction lines run in.
    const QSizeF viewport = cv->viewport()->size();
    const qreal lineLength = vertical ? viewport.width() - sectionInset.left() - sectionInset.right()
                                      : viewport.height() - sectionInset.top() - sectionInset.bottom();
    // Each line starts at the leading inset. The insets that bound lines apply to each section,
    // and the trailing inset along the lines is added once to the total.
    const qreal leading = vertical ? sectionInset.left() : sectionInset.top();
    qreal across = 0; // where the next section starts, across the lines
    qreal alongMax = 0;
    for (int s = 0; s < cv->numberOfSections(); ++s) {
        std::vector<LayoutAttributes> items;
        across += vertical ? sectionInset.top() : sectionInset.left();
        qreal along = leading;
        qreal lineThickness = 0;
        const int count = cv->numberOfItems(s);
        for (int i = 0; i < count; ++i) {
            const IndexPath ip{s, i};
            QSizeF size = itemSize;
            if (cv->delegate())
                if (auto asked = cv->delegate()->sizeForItem(cv, this, ip))
                    size = *asked;
            const qreal itemAlong = vertical ? size.width() : size.height();
            const qreal itemAcross = vertical ? size.height() : size.width();
            // A line breaks only when it already holds an item, so an item longer than the line
            // sits alone instead of never being placed. With a width of 320, no insets, items of
            // 100 and spacing of 10, items start at 0, 110 and 220. The fourth would end at 430,
            // so it wraps and across grows by 100 + 10.
            if (along > leading && along + itemAlong > leading + lineLength) {
                across += lineThickness + minimumLineSpacing;
                along = leading;
                lineThickness = 0;
            }
            const QRectF frame = vertical ? QRectF(along, across, size.width(), size.height())
                                          : QRectF(across, along, size.width(), size.height());
            items.push_back({ip, frame});
            along += itemAlong + minimumInteritemSpacing;
            // A line is as thick as its thickest item, so mixed sizes do not overlap the next
            // line.
            lineThickness = std::max(lineThickness, itemAcross);
            // The trailing spacing after the last item is not counted toward the content's extent.
            alongMax = std::max(alongMax, along - minimumInteritemSpacing);
        }
        across += lineThickness + (vertical ? sectionInset.bottom() : sectionInset.right());
        m_sections.push_back(std::move(items));
    }
    const qreal alongTotal = std::max(alongMax + (vertical ? sectionInset.right() : sectionInset.bottom()),
                                      vertical ? viewport.width() : viewport.height());
    m_contentSize = vertical ? QSizeF(alongTotal, across) : QSizeF(across, alongTotal);
    // Together with the max above, the extent along the lines always equals the viewport's, so the
    // content scrolls only across the lines.
    if (vertical)
        m_contentSize.setWidth(std::min(m_contentSize.width(), viewport.width()));
    else
        m_contentSize.setHeight(std::min(m_contentSize.height(), viewport.height()));
}

// Every stored frame is tested against the rectangle, with no index, so the cost grows with the
// item count.
QList<LayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElements(const QRectF& rect) const {
    QList<LayoutAttributes> found;
    for (const auto& section : m_sections)
        for (const LayoutAttributes& a : section)
            if (a.frame.intersects(rect))
                found.append(a);
    return found;
}

std::optional<LayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(const IndexPath& ip) const {
    // Index paths outside what the last prepare laid out, negative ones included, give no
    // attributes.
    if (ip.section < 0 || ip.section >= int(m_sections.size()) || ip.row < 0 ||
        ip.row >= int(m_sections[ip.section].size()))
        return std::nullopt;
    return m_sections[ip.section][ip.row];
}

} // namespace platform::ui
