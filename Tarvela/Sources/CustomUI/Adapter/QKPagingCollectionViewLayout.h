#pragma once

#include "Platform/UI/PageControl.h"
#include "QKKit/Base/QKCollectionViewLayout.h"

#include <QPointer>

// Free placement (the base layout) that makes a horizontal collection come to rest on whole items and keeps
// a page control on the item it rests on.
class QKPagingCollectionViewLayout : public QKCollectionViewLayout {
public:
    qreal itemSpacing = 8;
    qreal itemWidth = 8;
    // Number of pages.
    qreal itemCount = 0;
    // Held weakly; it belongs to the cell that shows the carousel.
    QPointer<platform::ui::PageControl> pageControl;

    // Steps one page from where the drag ended in the direction of the velocity, or to the nearest page when
    // there is none; the vertical offset is always 0.
    QPointF targetContentOffset(QPointF proposed, QPointF velocity) const override;
};
