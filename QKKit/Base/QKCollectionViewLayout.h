#pragma once

#include "Platform/UI/CollectionViewLayout.h"
#include "Platform/UI/LayoutAttributes.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <optional>

class QKCollectionViewLayoutDelegate;

// Free placement: every item of section 0 sits exactly at the origin and size its delegate gives, with no
// spacing, insets or headers; items may overlap or leave gaps. Other sections get no places. The content
// size reaches the largest right and bottom edges.
class QKCollectionViewLayout : public platform::ui::CollectionViewLayout {
public:
    // Held weakly: a delegate that is a QObject is forgotten when it is destroyed.
    QKCollectionViewLayoutDelegate* delegate() const;
    void setDelegate(QKCollectionViewLayoutDelegate* delegate);
    // One list of attributes per laid-out section, from the last preparation.
    const QList<QList<platform::ui::LayoutAttributes>>& layoutAttributesData() const {
        return m_layoutAttributesData;
    }
    void setLayoutAttributesData(const QList<QList<platform::ui::LayoutAttributes>>& data) {
        m_layoutAttributesData = data;
    }
    qreal contentSizeWidth() const { return m_contentSizeWidth; }
    void setContentSizeWidth(qreal width) { m_contentSizeWidth = width; }
    qreal contentSizeHeight() const { return m_contentSizeHeight; }
    void setContentSizeHeight(qreal height) { m_contentSizeHeight = height; }

    // Asks the delegate for each item's origin, then its size; with no delegate, collection view or data
    // source, or an empty section 0, there is nothing to place and the content size is zero.
    void prepare() override;
    QSizeF collectionViewContentSize() const override;
    // In stored order; a zero-sized frame counts when it lies inside or on the rectangle's edge.
    QList<platform::ui::LayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override;
    std::optional<platform::ui::LayoutAttributes>
    layoutAttributesForItem(const platform::ui::IndexPath& indexPath) const override;

private:
    QKCollectionViewLayoutDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QList<QList<platform::ui::LayoutAttributes>> m_layoutAttributesData;
    qreal m_contentSizeWidth = 0;
    qreal m_contentSizeHeight = 0;
};
