/*
 * Declares the two questions QKCollectionViewLayout::prepare() asks for each item of section 0,
 * origin first and then size, on every preparation; QKCollectionViewOwner answers them from its
 * qkcv_ hooks.
 */
#pragma once

#include "Platform/UI/IndexPath.h"
#include "QKKit/Base/QKObjectProtocol.h"

#include <QPointF>
#include <QSizeF>

namespace platform::ui {
// Only pointers are used, so forward declarations avoid including the view and layout headers.
class CollectionView;
}
class QKCollectionViewLayout;

// Where QKCollectionViewLayout places each item: an origin and a size per index path.
class QKCollectionViewLayoutDelegate : public QKObjectProtocol {
public:
    virtual QSizeF customlayoutSizeForItemAt(platform::ui::CollectionView* collectionView,
                                             QKCollectionViewLayout* customlayout,
                                             const platform::ui::IndexPath& indexPath) = 0;
    virtual QPointF customlayoutOriginForItemAt(platform::ui::CollectionView* collectionView,
                                                QKCollectionViewLayout* customlayout,
                                                const platform::ui::IndexPath& indexPath) = 0;
};
