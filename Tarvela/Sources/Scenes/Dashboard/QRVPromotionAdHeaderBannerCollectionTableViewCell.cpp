/*
 * A table row holding a horizontally paging carousel of promotion banners, with page dots below.
 * qkcv_prepareData fills collectionViewData. While the promotion manager has no data yet, it holds
 * two empty placeholder rows. Otherwise it holds the promotions in a fresh random order, or a
 * single local banner when the list is empty, and it also sets the dot count and the paging
 * layout's item count. The other qkcv_ callbacks read that list through rowAt, which returns null
 * outside section 0's item range. A tap on a real promotion hands it to
 * QRVGUIManager::handleAction for a full-screen presentation from the containing view controller.
 */
#include "Scenes/Dashboard/QRVPromotionAdHeaderBannerCollectionTableViewCell.h"

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "CustomUI/Adapter/QKPagingCollectionViewLayout.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/PageControl.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/Dashboard/QRVDashboardImage.h"
#include "Scenes/Dashboard/QRVPromotionAdBannerCollectionViewCell.h"

#include <QVBoxLayout>

#include <algorithm>
#include <random>

using platform::ui::CollectionView;
using platform::ui::IndexPath;
using Row = QRVCellHelperPromotionAdListScense;

namespace {
// cellHeight adds this same 6 as a literal, so changing one without the other leaves the row
// height out of step.
constexpr int kTopSpace = 6;
// cellHeight also adds this as a literal 14.
constexpr int kPageControlHeight = 14;
constexpr int kPlaceholderCount = 2;
} // namespace

QRVPromotionAdHeaderBannerCollectionTableViewCell::QRVPromotionAdHeaderBannerCollectionTableViewCell() {
    setSelectionStyle(SelectionStyle::None);
    platform::ui::setBackgroundColor(this, platform::ui::Color::system(platform::ui::SystemColor::Clear));
    const QSizeF banner = QRVPromotionAdBannerCollectionViewCell::bannerSize();

    auto* layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(0, kTopSpace, 0, 0);
    layout->setSpacing(0);
    // The collection view takes ownership of the layout, and paging keeps a raw pointer for the
    // settings made below.
    auto owned = std::make_unique<QKPagingCollectionViewLayout>();
    QKPagingCollectionViewLayout* paging = owned.get();
    auto* view = new CollectionView(std::move(owned), contentView());
    // Rounding up keeps the view from being shorter than a fractional banner height; 89.5 becomes
    // 90.
    view->setFixedHeight(int(std::ceil(banner.height())));
    view->setDecelerationRate(CollectionView::DecelerationRate::Fast);
    // With banners 32 narrower than the screen, 16 on each side lets one banner fill the width
    // between the insets.
    view->setContentInset(QMarginsF(16, 0, 16, 0));
    layout->addWidget(view);

    pageControl = new platform::ui::PageControl(contentView());
    pageControl->setFixedHeight(kPageControlHeight);
    // No dots until the promotions are known.
    pageControl->hide();
    pageControl->setPageIndicatorTintColor(QKColorExtensions::qk_labelQuaternary());
    pageControl->setCurrentPageIndicatorTintColor(QKColorExtensions::qk_labelSecondary());
    layout->addWidget(pageControl, 0, Qt::AlignHCenter);
    layout->addStretch();

    QRVPromotionAdBannerCollectionViewCell::registerCellIn<QRVPromotionAdBannerCollectionViewCell>(view);
    paging->itemSpacing = _itemSpacing;
    paging->itemWidth = banner.width();
    paging->pageControl = pageControl;
    connectCollectionView(view);
}

QRVPromotionAdHeaderBannerCollectionTableViewCell::~QRVPromotionAdHeaderBannerCollectionTableViewCell() =
    default;

qreal QRVPromotionAdHeaderBannerCollectionTableViewCell::cellHeight(const std::any&) {
    // The banner height plus the page control (14) and the top space (6); 89.5 gives 109.5.
    return QRVPromotionAdBannerCollectionViewCell::bannerSize().height() + 14 + 6;
}

void QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_prepareData() {
    collectionViewData.clear();
    const QRVPromotionAdManager& manager = QRVPromotionAdManager::shared();
    // Before the promotions arrive, the two null rows make tiles show their placeholder. The dots
    // stay hidden, and neither the page count nor the layout's item count is set.
    if (!manager.isDidGetPromotionData) {
        for (int i = 0; i < kPlaceholderCount; ++i)
            collectionViewData.emplace_back(Row::promotionAd{nullptr});
        return;
    }
    // A copy, so shuffling leaves the manager's list in its order.
    std::vector<std::shared_ptr<QRVPromotionAd>> promotions = manager.promotionList;
    // Seeded once per process, so each prepare gives a new order from the same generator.
    static std::mt19937 generator{std::random_device{}()};
    std::shuffle(promotions.begin(), promotions.end(), generator);
    // With no promotions, one local banner whose action is guidingOnThi3Buoc keeps the carousel
    // from being empty.
    if (promotions.empty())
        promotions.push_back(
            std::make_shared<QRVPromotionAd>(QRVActionType(QRVActionType::guidingOnThi3Buoc),
                                             QRVDashboardImage::named(QRVDashboardImage::kBanner3BuocOnThi)));
    for (const auto& promotion : promotions)
        collectionViewData.emplace_back(Row::promotionAd{promotion});

    const int count = int(collectionViewData.size());
    pageControl->setNumberOfPages(count);
    // A single banner gets no dots.
    pageControl->setVisible(count >= 2);
    // When the view or its layout of this type is absent, the cast yields null and the item count
    // is left as it was.
    if (auto* paging = dynamic_cast<QKPagingCollectionViewLayout*>(
            collectionView() ? collectionView()->collectionViewLayout() : nullptr))
        paging->itemCount = count;
}

const QRVCellHelperPromotionAdListScense*
QRVPromotionAdHeaderBannerCollectionTableViewCell::rowAt(const IndexPath& indexPath) const {
    // Guards every callback against section numbers other than 0 and indexes past the list,
    // including during the brief emptiness after clear.
    if (indexPath.section != 0 || indexPath.item() < 0 || indexPath.item() >= int(collectionViewData.size()))
        return nullptr;
    return &collectionViewData[std::size_t(indexPath.item())];
}

std::any
QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_collectionViewDataIn(CollectionView*,
                                                                             const IndexPath& indexPath) {
    const Row* row = rowAt(indexPath);
    return row ? std::any(*row) : std::any();
}

int QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_numberOfItemsIn(CollectionView*, int section) {
    return section == 0 ? int(collectionViewData.size()) : 0;
}

QSizeF QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_sizeForItemIn(CollectionView*,
                                                                             const IndexPath& indexPath) {
    const Row* row = rowAt(indexPath);
    // Rows that are not promotions get a zero size.
    return row && row->is<Row::promotionAd>() ? QRVPromotionAdBannerCollectionViewCell::bannerSize()
                                              : QSizeF(0, 0);
}

QPointF QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_originForItemIn(CollectionView*,
                                                                                const IndexPath& indexPath) {
    // Items are laid side by side: item 2 with width 358 and spacing s starts at x = 2 × (358 +
    // s).
    return {(QRVPromotionAdBannerCollectionViewCell::bannerSize().width() + _itemSpacing) * indexPath.item(),
            0};
}

std::unique_ptr<platform::ui::CollectionViewCell>
QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_cellForItemIn(CollectionView* collectionView,
                                                                      const IndexPath& indexPath) {
    const Row* row = rowAt(indexPath);
    // If the row is not a promotion or no tile can be dequeued, the base class supplies the cell.
    if (row && row->is<Row::promotionAd>())
        if (auto tile = QRVPromotionAdBannerCollectionViewCell::dequeueReusableCellIn<
                QRVPromotionAdBannerCollectionViewCell>(collectionView, indexPath))
            return tile;
    return QKCollectionTableViewCell::qkcv_cellForItemIn(collectionView, indexPath);
}

void QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_willDisplaycellIn(
    CollectionView*, platform::ui::CollectionViewCell* cell, const IndexPath& at) {
    const Row* row = rowAt(at);
    auto* tile = qobject_cast<QRVPromotionAdBannerCollectionViewCell*>(cell);
    if (!row || !tile)
        return;
    // The tile gets a weak reference to the row's promotion, so the row keeps it alive. A null
    // placeholder row leaves the tile showing its placeholder.
    if (const auto* promotion = row->as<Row::promotionAd>()) {
        tile->promotionAd = promotion->value;
        tile->reloadCellContent();
    }
}

void QRVPromotionAdHeaderBannerCollectionTableViewCell::qkcv_didSelectItemIn(CollectionView*,
                                                                             const IndexPath& indexPath) {
    const Row* row = rowAt(indexPath);
    const auto* promotion = row ? row->as<Row::promotionAd>() : nullptr;
    // Placeholder rows carry no promotion, so tapping them does nothing.
    if (!promotion || !promotion->value)
        return;
    // The row keeps its promotion while the hub follows it: the hub may fetch before it opens anything.
    const std::shared_ptr<QRVPromotionAd> followed = promotion->value;
    // The presentation is embedded in navigation from the containing view controller and tagged
    // with the top-banner scene source.
    auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, containerViewController.data(),
        QRVSceneSource(QRVSceneSource::tarvelaTopHeadBanner));
    configuration->setModalPresentationStyle(platform::ui::ModalPresentationStyle::FullScreen);
    configuration->setHiddenNavBar(false);
    configuration->setHidesBarsOnSwipe(false);
    QRVGUIManager::handleAction(followed.get(), configuration);
}
