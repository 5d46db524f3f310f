/*
 * Shows driving teachers and schools filtered by a province, district and ward picker in the table
 * header, a page at a time. The rows are rebuilt from businessList, isDidLoadData and
 * isCanLoadMoreData into tableViewData, then redrawn. Filter changes clear the list and ask for
 * the first page again. Each request carries a generation number, so only the newest answer is
 * used. Drawing a loading row can request the next page. Tapping a listing pushes its detail
 * screen with the same record. The create button opens the submit form for a signed-in person, and
 * otherwise prompts sign-in.
 */
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVCellHelperBusinessListing.h"
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVSignInPrompt.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerView.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingEmptyItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessSectionHeaderTitleTableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using Row = QRVCellHelperBusinessListing;

QRVBusinessListingViewController::QRVBusinessListingViewController(QObject* parent)
    : QKViewController(parent), tableViewAdapter(std::make_unique<QKTableViewSelfSizingAdapter>()) {}

QRVBusinessListingViewController::~QRVBusinessListingViewController() = default;

// MARK: - Life cycle

std::unique_ptr<QWidget> QRVBusinessListingViewController::loadView() {
    // The listing rows draw their own separator lines, so the table's lines are turned off to
    // avoid doubling them.
    std::unique_ptr<QWidget> view = qk_tableScreenView(QKViewController::loadView(), tableView);
    tableView->setShowsSeparators(false);
    return view;
}

void QRVBusinessListingViewController::setUpInstancesOnViewDidLoad() {
    // The adapter is set up with this screen as its delegate, so all the qk_ table methods below
    // answer its questions.
    tableViewAdapter->setUp(*tableView, this);
    auto header = QKView::newInstance<QRVAdminDivisionPickerView>();
    header->setUpView();
    header->resize(int(view()->width()), int(kHeaderHeight));
    header->setFixedHeight(int(kHeaderHeight));
    // The picker reports its province, district and ward choices back through delegate, and uses
    // ownerViewController to present from this screen.
    header->ownerViewController = this;
    header->delegate = this;
    // Only a raw pointer is kept here, because ownership of the header moves to the table on the
    // next line.
    adminDivisionPickerView = header.get();
    tableView->setTableHeaderView(std::move(header));
}

void QRVBusinessListingViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    setTitle(kTitle);
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    navigationItem()->setRightBarButtonItem(
        platform::ui::BarButtonItem::titled(kCreateButtonTitle, [screen = QPointer(this)] {
            if (screen)
                screen->btnTearchSubmitTouchUpInside();
        }));
    // Before any data has arrived, this draws the section title and a loading row.
    reloadRows();
}

void QRVBusinessListingViewController::viewWillAppear(bool animated) {
    QKViewController::viewWillAppear(animated);
    // The first page is asked for only when nothing has loaded and nothing is loading. Otherwise
    // the rows are rebuilt from what is already held.
    if (!isDidLoadData && !isLoadingData)
        startFromFirstPage();
    else
        reloadRows(); // a listing's detail shares its record: a review written there shows its new figures
}

void QRVBusinessListingViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // The bar stays visible, and swiping the list does not hide it.
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

std::optional<platform::ui::Color> QRVBusinessListingViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

// MARK: - Paging

void QRVBusinessListingViewController::refreshContentList() {
    // A tap during a load is ignored, so the running request is not replaced.
    if (isLoadingData)
        return;
    startFromFirstPage();
}

void QRVBusinessListingViewController::startFromFirstPage() {
    // The paging state is reset before the request, so the request starts from the first page.
    resetPaging();
    fetchBusinessList();
}

void QRVBusinessListingViewController::fetchBusinessList() {
    // Marks a load as under way, which refreshContentList and viewWillAppear check.
    isLoadingData = true;
    // Each request takes a new number. An answer whose number is no longer the latest is dropped,
    // and so is any answer that arrives after the screen is destroyed.
    const quint64 generation = ++m_requestGeneration;
    // The filters, cursor and page size are read when the request is made. The success flag the
    // callback receives is not used.
    QRVDataProviderManager::getBusinesses(_curPickedProvince.get(), _curPickedDistrict.get(),
                                          _curPickedWard.get(), lastFetchedDocument.get(), limit,
                                          [screen = QPointer(this), generation](bool, auto businesses) {
                                              if (!screen || screen->m_requestGeneration != generation)
                                                  return;
                                              screen->receivePage(screen->businessList, businesses);
                                              screen->reloadRows();
                                          });
}

void QRVBusinessListingViewController::reloadRows() {
    qk_prepareTableViewData();
    tableView->reloadData();
}

bool QRVBusinessListingViewController::isDivisionFilterEmpty() const {
    // No province, district or ward picked means the featured title. Any one of them means the
    // results title.
    return !_curPickedProvince && !_curPickedDistrict && !_curPickedWard;
}

// MARK: - Division header

void QRVBusinessListingViewController::didChangeProvince(const std::shared_ptr<QRVProvince>& province) {
    // A new province clears the district and ward, which belong to the old province.
    _curPickedProvince = province;
    _curPickedDistrict = nullptr;
    _curPickedWard = nullptr;
    filtersChanged();
}

void QRVBusinessListingViewController::didChangeDistrict(const std::shared_ptr<QRVDistrict>& district) {
    // A new district likewise clears the ward but keeps the province.
    _curPickedDistrict = district;
    _curPickedWard = nullptr;
    filtersChanged();
}

void QRVBusinessListingViewController::didChangeWard(const std::shared_ptr<QRVWard>& ward) {
    _curPickedWard = ward;
    filtersChanged();
}

void QRVBusinessListingViewController::filtersChanged() {
    businessList.clear();
    // With the list empty and isDidLoadData false, reloadRows shows only the title and a loading
    // row until the new page comes.
    isDidLoadData = false;
    reloadRows();
    // A page under way belongs to the old filters: its answer is dropped, and the new first page is asked
    // for now.
    startFromFirstPage();
}

// MARK: - Create button

void QRVBusinessListingViewController::handleCreateBusiness() {
    // The tap is logged before the sign-in check, so it is counted whether or not the form opens.
    QRVAnalyticManager::logEvent(QRVGAIEventName::business_tapButtonCreateBusiness);
    if (QRVUser::isSignedIn()) {
        // The form is presented modally from this screen.
        auto configuration = std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::modalView,
                                                                          this, std::nullopt);
        QRVGUIManager::showBusinessSubmitForm(configuration);
        return;
    }
    // Without sign-in, the person gets the prompt and no form.
    QRVSignInPrompt::present(this, kSignInFirst);
}

// MARK: - Table

void QRVBusinessListingViewController::qk_prepareTableViewData() {
    // Rows, in order: the title; a loading row while nothing has loaded; then either the empty
    // message or the listings; then a loading row when more can load. For example, three loaded
    // listings with more to come give title, first, middle, end and loading, which is five rows.
    tableViewData.clear();
    tableViewData.emplace_back(
        Row(Row::sectionTitle{isDivisionFilterEmpty() ? kFeaturedTitle : kResultsTitle}));
    if (!isDidLoadData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
    if (businessList.empty()) {
        if (isDidLoadData)
            tableViewData.emplace_back(Row(Row::empty{kNoResults}));
        // Before the first answer, an empty list shows only the title and the loading row. The
        // empty message waits until a load has finished.
        return;
    }
    for (std::size_t i = 0; i < businessList.size(); ++i) {
        // With one listing, i is 0, so it is first and gets no bottom line. With two, the second
        // is end.
        QRVBusinessListingItemPosition position = QRVBusinessListingItemPosition::middle;
        if (i == 0)
            position = QRVBusinessListingItemPosition::first;
        else if (i + 1 == businessList.size())
            position = QRVBusinessListingItemPosition::end;
        tableViewData.emplace_back(Row(Row::business{businessList[i], position}));
    }
    // The trailing loading row appears only after a load. That way a first load shows one spinner,
    // not two.
    if (isDidLoadData && isCanLoadMoreData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
}

std::any QRVBusinessListingViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // An index outside the rows gives an empty any. Every any_cast below then fails, and no cell
    // is made.
    if (indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

int QRVBusinessListingViewController::qk_numberOfSections() {
    // Every row, including titles and loading rows, sits in this one section.
    return 1;
}

int QRVBusinessListingViewController::qk_numberOfRowsInSection(int) {
    return int(tableViewData.size());
}

std::unique_ptr<platform::ui::TableViewCell>
QRVBusinessListingViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    if (const auto* general = std::any_cast<QRVCellHelperGeneral>(&data)) {
        // Only the loading kind of general helper has a cell here. Any other kind gives no cell.
        if (!general->is<QRVCellHelperGeneral::indicatorLoading>())
            return nullptr;
        auto cell = QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(table);
        cell->indicatorLoading()->startAnimating();
        // Showing the last row is what asks for the next page.
        if (shouldLoadNextPage())
            fetchBusinessList();
        return cell;
    }
    const auto* row = std::any_cast<Row>(&data);
    if (!row)
        return nullptr;
    if (const auto* listing = row->as<Row::business>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessListingItemTableViewCell>(table);
        // The listing is set before reloadCellContent, which reads it. The position is set before
        // applyItemPosition, which reads it.
        cell->business = listing->value;
        cell->reloadCellContent();
        cell->itemPosition = listing->position;
        cell->applyItemPosition();
        return cell;
    }
    if (const auto* title = row->as<Row::sectionTitle>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessSectionHeaderTitleTableViewCell>(table);
        cell->lblTitle->setText(title->value);
        return cell;
    }
    if (const auto* empty = row->as<Row::empty>()) {
        auto cell = QKTableViewCell::newCell<QRVBusinessListingEmptyItemTableViewCell>(table);
        cell->lblTitle->setText(empty->value);
        return cell;
    }
    return nullptr;
}

void QRVBusinessListingViewController::qk_didSelectRowAt(TableView*, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Row>(&data);
    // Titles, messages and loading rows are not listings and ignore taps.
    const auto* listing = row ? row->as<Row::business>() : nullptr;
    if (!listing)
        return;
    auto detail = QKViewController::qk_instantiateFrom<QRVBusinessDetailViewController>(
        QRVStoryboard(QRVStoryboard::business));
    // If the storyboard gives no detail screen, the tap does nothing.
    if (!detail)
        return;
    // The detail gets the same shared record. Figures changed there show here when viewWillAppear
    // rebuilds the rows.
    detail->business = listing->value;
    // The pushed detail hides the bottom bar.
    detail->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(detail),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

qreal QRVBusinessListingViewController::qk_estimatedRowHeight(TableView*) {
    // The adapter's estimate before rows are measured. The listing cell itself reports 80.
    return kEstimatedRowHeight;
}
