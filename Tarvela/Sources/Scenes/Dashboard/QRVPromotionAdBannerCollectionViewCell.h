#pragma once

#include "CustomUI/Cell/QRVBubbleCardCollectionViewCell.h"

#include <QList>

#include <memory>

class QLabel;
class QRVPromotionAd;

// One banner of the promotion carousel: the promotion's picture, or an animated placeholder while the tile
// has no promotion yet.
class QRVPromotionAdBannerCollectionViewCell : public QRVBubbleCardCollectionViewCell {
    Q_OBJECT
public:
    QRVPromotionAdBannerCollectionViewCell();
    ~QRVPromotionAdBannerCollectionViewCell() override;

    QLabel* imgImage = nullptr;
    QWidget* viewSkeletonContainer = nullptr;
    QList<QWidget*> viewSkeletonableViews;
    // The carousel's promotion, held weakly; none makes the tile a placeholder.
    std::weak_ptr<QRVPromotionAd> promotionAd;

    void reloadCellContent() override;
    virtual void showLoadingPlaceholder();
    virtual void hideLoadingPlaceholder();

    // The banner size of this process: the screen width less 32, rounded, by a quarter of that.
    static QSizeF bannerSize();
    static QSizeF cellSize(const std::any&) { return bannerSize(); }
};
