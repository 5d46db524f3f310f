/*
 * Lists the signs of one type, each in its own section of one row, with heights worked out by the
 * self-sizing adapter from an estimate of 400. viewDidLoad reads the signs for signType from the
 * database, wraps each one in a QRVCellHelperSignScense row and reloads the table. Selecting a row
 * builds a sign detail from the sign storyboard and shows it inside the navigation. tableView is
 * handed to qk_tableScreenView in loadView, and nothing else in this class assigns it, so loadView
 * has to run before the adapter setup and the reload use it.
 */
#include "Scenes/Sign/QRVSignChildViewController.h"

#include "Common/QRVCellHelperSignScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVSign.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignItemTableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;

QRVSignChildViewController::QRVSignChildViewController()
    : tableViewAdapter(std::make_unique<QKTableViewSelfSizingAdapter>()) {}

QRVSignChildViewController::~QRVSignChildViewController() = default;

std::unique_ptr<QWidget> QRVSignChildViewController::loadView() {
    // tableView is passed to qk_tableScreenView together with the base view it wraps.
    return qk_tableScreenView(QKViewController::loadView(), tableView);
}

void QRVSignChildViewController::setUpInstancesOnViewDidLoad() {
    tableViewAdapter->setUp(*tableView, this);
}

void QRVSignChildViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // Cleared first, so a missing type or a failed read leaves an empty list rather than signs
    // from before.
    signList.clear();
    if (signType) {
        // A read that returns no value leaves the list empty, and the table shows no sections.
        if (auto signs = QRVDatabaseManager::shared().signs(*signType))
            signList = std::move(*signs);
    }
    qk_prepareTableViewData();
    tableView->reloadData();
}

void QRVSignChildViewController::qk_prepareTableViewData() {
    tableViewData.clear();
    tableViewData.reserve(signList.size());
    for (const std::shared_ptr<QRVSign>& sign : signList)
        tableViewData.emplace_back(QRVCellHelperSignScense(QRVCellHelperSignScense::sign{sign}));
}

std::any QRVSignChildViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // The section selects the sign; the row is ignored because every section has exactly one row.
    if (indexPath.section < 0 || std::size_t(indexPath.section) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.section)];
}

int QRVSignChildViewController::qk_numberOfSections() {
    return int(tableViewData.size());
}

int QRVSignChildViewController::qk_numberOfRowsInSection(int) {
    return 1;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVSignChildViewController::qk_cellForRowAt(TableView* table, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<QRVCellHelperSignScense>(&data);
    const auto* sign = row ? row->as<QRVCellHelperSignScense::sign>() : nullptr;
    // A row without a sign gets no cell.
    if (!sign)
        return nullptr;
    std::unique_ptr<QRVSignItemTableViewCell> cell =
        QKTableViewCell::newCell<QRVSignItemTableViewCell>(table);
    // The cell shares ownership of the sign with signList.
    cell->sign = sign->value;
    cell->reloadCellContent();
    return cell;
}

void QRVSignChildViewController::qk_didSelectRowAt(TableView*, const IndexPath& indexPath) {
    const std::any data = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<QRVCellHelperSignScense>(&data);
    const auto* sign = row ? row->as<QRVCellHelperSignScense::sign>() : nullptr;
    if (!sign)
        return;
    std::unique_ptr<QRVSignDetailViewController> detail =
        QKViewController::qk_instantiateFrom<QRVSignDetailViewController>(QRVStoryboard(QRVStoryboard::sign));
    // If the storyboard gives no detail, the tap does nothing.
    if (!detail)
        return;
    detail->sign = sign->value;
    // The detail hides the tab bar while it is on the navigation stack.
    detail->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(detail),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}

qreal QRVSignChildViewController::qk_estimatedRowHeight(TableView*) {
    // Only a starting guess; the adapter replaces it with each cell's measured height.
    return kEstimatedRowHeight;
}
