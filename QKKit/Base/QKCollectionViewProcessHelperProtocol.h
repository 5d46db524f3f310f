#pragma once

#include "Platform/UI/IndexPath.h"
#include "QKKit/Base/QKObjectProtocol.h"

#include <QPointF>
#include <QSizeF>

#include <any>
#include <memory>

namespace platform::ui {
class CollectionView;
class CollectionViewCell;
} // namespace platform::ui

// The hooks a collection's owner answers (a collection screen, or a table cell hosting a collection); the
// owner forwards the collection's and both layouts' questions to them. Item values are untyped (std::any).
class QKCollectionViewProcessHelperProtocol : public QKObjectProtocol {
public:
    virtual platform::ui::CollectionView* collectionView() const = 0;
    virtual void setCollectionView(platform::ui::CollectionView* collectionView) = 0;

    virtual void qkcv_reloadData(bool isNeedPrepareData) = 0;
    virtual void qkcv_prepareData() = 0;
    virtual std::any qkcv_collectionViewDataIn(platform::ui::CollectionView* collectionView,
                                               const platform::ui::IndexPath& indexPath) = 0;
    virtual int qkcv_numberOfSectionsIn(platform::ui::CollectionView* collectionView) = 0;
    virtual int qkcv_numberOfItemsIn(platform::ui::CollectionView* collectionView, int section) = 0;
    // Serves both the flow layout and QKCollectionViewLayout.
    virtual QSizeF qkcv_sizeForItemIn(platform::ui::CollectionView* collectionView,
                                      const platform::ui::IndexPath& indexPath) = 0;
    // Matters only under QKCollectionViewLayout.
    virtual QPointF qkcv_originForItemIn(platform::ui::CollectionView* collectionView,
                                         const platform::ui::IndexPath& indexPath) = 0;
    virtual std::unique_ptr<platform::ui::CollectionViewCell>
    qkcv_cellForItemIn(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) = 0;
    virtual void qkcv_willDisplaycellIn(platform::ui::CollectionView* collectionView,
                                        platform::ui::CollectionViewCell* cell,
                                        const platform::ui::IndexPath& at) = 0;
    virtual void qkcv_didSelectItemIn(platform::ui::CollectionView* collectionView,
                                      const platform::ui::IndexPath& indexPath) = 0;
};
