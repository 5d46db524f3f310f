#pragma once

#include "Common/QRVCellHelperPromotionAdListScense.h"
#include "QKKit/Base/QKCollectionTableViewCell.h"

#include <QPointer>

#include <vector>

namespace platform::ui {
class PageControl;
class ViewController;
} // namespace platform::ui

// The dashboard's carousel of house promotions, paging one banner at a time. Two placeholders show until
// the promotions have been fetched; then the published ones in a new random order at every preparation, or
// the built-in study-guide banner when there are none. A tapped banner follows its link through the hub.
class QRVPromotionAdHeaderBannerCollectionTableViewCell : public QKCollectionTableViewCell {
    Q_OBJECT
public:
    QRVPromotionAdHeaderBannerCollectionTableViewCell();
    ~QRVPromotionAdHeaderBannerCollectionTableViewCell() override;

    // The screen that shows the row; links open from it.
    QPointer<platform::ui::ViewController> containerViewController;
    std::vector<QRVCellHelperPromotionAdListScense> collectionViewData;
    platform::ui::PageControl* pageControl = nullptr;

    void qkcv_prepareData() override;
    std::any qkcv_collectionViewDataIn(platform::ui::CollectionView* collectionView,
                                       const platform::ui::IndexPath& indexPath) override;
    int qkcv_numberOfSectionsIn(platform::ui::CollectionView*) override { return 1; }
    int qkcv_numberOfItemsIn(platform::ui::CollectionView* collectionView, int section) override;
    QSizeF qkcv_sizeForItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;
    QPointF qkcv_originForItemIn(platform::ui::CollectionView* collectionView,
                                 const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::CollectionViewCell>
    qkcv_cellForItemIn(platform::ui::CollectionView* collectionView,
                       const platform::ui::IndexPath& indexPath) override;
    void qkcv_willDisplaycellIn(platform::ui::CollectionView* collectionView,
                                platform::ui::CollectionViewCell* cell,
                                const platform::ui::IndexPath& at) override;
    void qkcv_didSelectItemIn(platform::ui::CollectionView* collectionView,
                              const platform::ui::IndexPath& indexPath) override;

    // The banner height with the room above it and the page dots below.
    static qreal cellHeight(const std::any&);

private:
    const QRVCellHelperPromotionAdListScense* rowAt(const platform::ui::IndexPath& indexPath) const;

    qreal _itemSpacing = 8;
};
