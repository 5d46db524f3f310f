#pragma once

#include "Platform/UI/CollectionViewLayout.h"

#include <QMarginsF>

#include <vector>

namespace platform::ui {

// Items in lines: along the width for vertical scrolling (wrapping to the next line when one is full), along
// the height for horizontal scrolling. Sizes come from the delegate, else itemSize. Items in a line are
// spaced by the minimum inter-item spacing from the leading edge; lines by the minimum line spacing.
class CollectionViewFlowLayout : public CollectionViewLayout {
public:
    enum class ScrollDirection { Vertical, Horizontal };

    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    QSizeF itemSize{50, 50};
    qreal minimumLineSpacing = 10;
    qreal minimumInteritemSpacing = 10;
    QMarginsF sectionInset; // left, top, right, bottom

    void prepare() override;
    QSizeF collectionViewContentSize() const override { return m_contentSize; }
    QList<LayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override;
    std::optional<LayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const override;

private:
    std::vector<std::vector<LayoutAttributes>> m_sections;
    QSizeF m_contentSize;
};

} // namespace platform::ui
