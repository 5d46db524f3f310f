/*
 * Shows the stored tips as a sectioned table with an ad banner below it. loadView builds the table
 * screen and appends the banner slot. The section-title adapter receives the table and this
 * controller as the source of its data and titles. viewDidLoad reads the tips once, turns each
 * into a one-row section with a numbered title and index entry, and reloads the table. A banner is
 * requested each time the screen appears.
 */
#include "Scenes/Tip/QRVTipTheoryViewController.h"

#include "Common/QRVCellHelperTipScene.h"
#include "CustomUI/Adapter/QKTableViewSectionTitleAdatper.h"
#include "CustomUI/View/QRVAdBannerSlot.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVTipTheory.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Tip/QRVTipTheoryItemTableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;

QRVTipTheoryViewController::QRVTipTheoryViewController()
    : tableViewAdapter(std::make_unique<QKTableViewSectionTitleAdatper>()) {}

QRVTipTheoryViewController::~QRVTipTheoryViewController() = default;

std::unique_ptr<QWidget> QRVTipTheoryViewController::loadView() {
    std::unique_ptr<QWidget> view = qk_tableScreenView(QKViewController::loadView(), tableView);
    // The banner slot is added after the table in the column the table screen lays out.
    auto* column = qobject_cast<QVBoxLayout*>(view->layout());

    const QRVAdBannerSlot bannerSlot = QRVAdBannerSlot::make(view.get());
    adBannerContainerView = bannerSlot.containerView;
    adBannerView = bannerSlot.bannerView;
    column->addWidget(adBannerContainerView);
    return view;
}

void QRVTipTheoryViewController::setUpInstancesOnViewDidLoad() {
    // The adapter calls back into the qk_ methods below for counts, cells and heights.
    tableViewAdapter->setUp(*tableView, this);
}

void QRVTipTheoryViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Mẹo"));
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVTipTheoryViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
}

void QRVTipTheoryViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    const auto tips = QRVDatabaseManager::shared().tipTheories();
    // With no tips, no rows or titles are prepared, and the table shows zero sections.
    if (!tips || tips->empty())
        return;
    // tipList holds the shared records. Cells keep only weak references, so these are what keep
    // the records alive while shown.
    tipList.insert(tipList.end(), tips->begin(), tips->end());
    qk_prepareTableViewData();
    tableView->reloadData();
}

void QRVTipTheoryViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVTipTheoryViewController::viewDidAppear(bool animated) {
    QKViewController::viewDidAppear(animated);
    // The banner slot exists only once loadView has run.
    if (!adBannerView || !adBannerContainerView)
        return;
    QKAdManager::shared().loadBannerAd(QKAdAccount::generalBannerAdUnitID, adBannerView,
                                       adBannerContainerView, this, kBannerPadding);
}

void QRVTipTheoryViewController::btnBackTouchUpInside() {
    closeScene();
}

void QRVTipTheoryViewController::qk_prepareTableViewData() {
    // Cleared first so that another call rebuilds the data rather than duplicating it.
    tableViewData.clear();
    QStringList sectionTitles;
    QStringList indexTitles;
    tableViewData.reserve(tipList.size());
    for (std::size_t i = 0; i < tipList.size(); ++i) {
        // Numbering starts at 1. The tip at index 0 titled "Signs" gives section title "1. Signs"
        // and index title "1".
        const QString number = QString::number(i + 1);
        tableViewData.emplace_back(QRVCellHelperTipScene(QRVCellHelperTipScene::tipTheory{tipList[i]}));
        sectionTitles.append(number + QStringLiteral(". ") + tipList[i]->title);
        indexTitles.append(number);
    }
    // Both lists match tableViewData in length and order, one entry per section.
    tableViewAdapter->setTableViewSectionTitles(sectionTitles);
    tableViewAdapter->setTableViewSectionIndexTitles(indexTitles);
}

std::any QRVTipTheoryViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // An out-of-range section yields an empty value, which qk_cellForRowAt turns into no cell.
    if (indexPath.section < 0 || std::size_t(indexPath.section) >= tableViewData.size())
        return {};
    // Only the section selects the data, since each section holds a single row.
    return tableViewData[std::size_t(indexPath.section)];
}

int QRVTipTheoryViewController::qk_numberOfSections() {
    return int(tableViewData.size());
}

int QRVTipTheoryViewController::qk_numberOfRowsInSection(int) {
    return 1;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVTipTheoryViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    // The pointer form of any_cast gives null for a value of another type, and as<> does the same
    // for another case. Either way, no cell is made.
    const auto* row = std::any_cast<QRVCellHelperTipScene>(&data);
    const auto* tip = row ? row->as<QRVCellHelperTipScene::tipTheory>() : nullptr;
    if (!tip)
        return nullptr;
    std::unique_ptr<QRVTipTheoryItemTableViewCell> cell =
        QKTableViewCell::newCell<QRVTipTheoryItemTableViewCell>(table);
    cell->setTip(tip->value);
    return cell;
}

// Tapping a tip does nothing.
void QRVTipTheoryViewController::qk_didSelectRowAt(TableView*, const IndexPath&) {}

// Only a starting estimate; each row's real height comes from its cell's layout.
qreal QRVTipTheoryViewController::qk_estimatedRowHeight(TableView*) {
    return kEstimatedRowHeight;
}
