/*
 * Runs the administrators' feedback screen. loadView builds the table with a hidden empty-state
 * label over it, and viewDidLoad starts a single read of up to 30 documents. Read results go into
 * feedbackList and failures into readFailure. Every change passes through reloadRows, which
 * rebuilds tableViewData with the failed row first and then one row per feedback, reloads the
 * table and sets the label. A delete goes from the adapter to deleteFeedback, then to the data
 * provider, and comes back to removeFeedback keyed by document ID. Tapping the failed row clears
 * the reason and reads again.
 */
#include "Scenes/Admin/QRVAdminUserFeedbackViewController.h"

#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Base/QKTableScreenView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Manager/QKAlertV2Button.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Admin/QRVAdminFailedAlert.h"
#include "Scenes/Admin/QRVAdminFailedRow.h"
#include "Scenes/Admin/QRVAdminUserFeedbackItemTableViewCell.h"
#include "Scenes/Admin/QRVAdminUserFeedbackTableViewAdapter.h"

#include <QVBoxLayout>

#include <algorithm>

namespace cloud = platform::cloud;

using platform::ui::IndexPath;
using platform::ui::TableView;
using Row = QRVCellHelperAdminUserFeedbackListScene;

QRVAdminUserFeedbackViewController::QRVAdminUserFeedbackViewController(QObject* parent)
    : QKViewController(parent), tableViewAdapter(std::make_unique<QRVAdminUserFeedbackTableViewAdapter>()) {
    setTitle(kTitle);
}

QRVAdminUserFeedbackViewController::~QRVAdminUserFeedbackViewController() = default;

// MARK: - Life cycle

std::unique_ptr<QWidget> QRVAdminUserFeedbackViewController::loadView() {
    std::unique_ptr<QWidget> view = qk_tableScreenView(QKViewController::loadView(), tableView);
    // Parented to the table, so the label sits over the rows and reloadRows can size it from the
    // table's rect.
    lblEmpty = new platform::ui::Label(kNoFeedback, tableView);
    lblEmpty->setObjectName(QStringLiteral("lblEmpty"));
    lblEmpty->setAlignment(Qt::AlignCenter);
    lblEmpty->setNumberOfLines(0);
    lblEmpty->setFont(QKFontExtensions::font_SystemRegular(15));
    lblEmpty->setTextColor(QKColorExtensions::qk_labelSecondary());
    // Touches pass through the label to the table underneath.
    lblEmpty->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stays hidden until reloadRows decides there is nothing to show.
    lblEmpty->hide();
    return view;
}

void QRVAdminUserFeedbackViewController::setUpInstancesOnViewDidLoad() {
    // Makes this screen the adapter's delegate, which the adapter's swipe-to-delete relies on.
    tableViewAdapter->setUp(*tableView, this);
}

void QRVAdminUserFeedbackViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    // The only read that starts without user action.
    loadFeedbacks();
}

void QRVAdminUserFeedbackViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVAdminUserFeedbackViewController::btnBackTouchUpInside() {
    closeScene();
}

// MARK: - Reading and deleting

void QRVAdminUserFeedbackViewController::loadFeedbacks() {
    // One page only: the list is read again while the screen exists only after a failed read.
    platform::ui::Application::setNetworkActivityIndicatorVisible(true);
    QRVDataProviderManager::getUserFeedbacks(
        kFeedbackLimit, [screen = QPointer(this)](bool success, auto records, auto error) {
            // Switched off before the screen check, so the indicator does not stay on when the
            // screen has already gone.
            platform::ui::Application::setNetworkActivityIndicatorVisible(false);
            if (!screen)
                return;
            if (!success) {
                // didRead stays unchanged on failure, so the empty-state label stays hidden while
                // the failed row explains.
                screen->readFailure = QRVAdminFailedAlert::readFailureReason(error);
                screen->reloadRows();
                return;
            }
            screen->didRead = true;
            // A successful answer with no record set leaves the list as it was; with didRead now
            // true, an empty list shows the empty-state label.
            if (records)
                screen->feedbackList.insert(screen->feedbackList.end(), records->begin(),
                                            records->end());
            screen->reloadRows();
        });
}

void QRVAdminUserFeedbackViewController::deleteFeedback(const std::shared_ptr<QRVUserFeedback>& feedback,
                                                        const IndexPath&) {
    // A null feedback is ignored.
    if (!feedback)
        return;
    // A record with no document ID is only dropped locally; erase removes every entry pointing to
    // that same object.
    if (!feedback->documentID) {
        // Nothing in the cloud to delete.
        std::erase(feedbackList, feedback);
        reloadRows();
        return;
    }
    // The answer finds its row by the document, not by the swiped index: other rows may have gone meanwhile.
    const QString documentID = *feedback->documentID;
    QRVDataProviderManager::deleteUserFeedback(
        feedback,
        [screen = QPointer(this), documentID](bool success, std::optional<cloud::CloudError> error) {
            if (!screen)
                return;
            if (success)
                screen->removeFeedback(documentID);
            else
                QRVAdminFailedAlert::present(screen, error);
        });
}

void QRVAdminUserFeedbackViewController::removeFeedback(const QString& documentID) {
    // Matches on the optional document ID, so records without an ID are never removed here.
    const auto removed = std::erase_if(feedbackList, [&](const std::shared_ptr<QRVUserFeedback>& feedback) {
        return feedback->documentID == documentID;
    });
    // The table reloads only when something was actually removed, for example not if the row was
    // already gone.
    if (removed)
        reloadRows();
}

void QRVAdminUserFeedbackViewController::reloadRows() {
    // The data is rebuilt before reloadData, so the table reads the new rows.
    qk_prepareTableViewData();
    if (tableView)
        tableView->reloadData();
    if (lblEmpty && tableView) {
        // The label shows only after a successful read, with no pending failure and an empty list,
        // never before the first answer.
        const bool none = didRead && !readFailure && feedbackList.empty();
        // Repositioned on every reload because the table's size may have changed, inset 24 points
        // on each side.
        lblEmpty->setGeometry(tableView->rect().adjusted(24, 0, -24, 0));
        lblEmpty->setVisible(none);
        // Raised so that reloaded rows do not cover it.
        lblEmpty->raise();
    }
}

// MARK: - Table

void QRVAdminUserFeedbackViewController::qk_prepareTableViewData() {
    tableViewData.clear();
    if (readFailure)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVAdminFailedRow::Row{*readFailure}));
    for (const std::shared_ptr<QRVUserFeedback>& feedback : feedbackList)
        tableViewData.emplace_back(Row(Row::userFeedback{feedback}));
}

std::any QRVAdminUserFeedbackViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Out-of-range or non-zero-section paths return an empty value, which every caller treats as
    // no row.
    if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

int QRVAdminUserFeedbackViewController::qk_numberOfSections() {
    return 1;
}

int QRVAdminUserFeedbackViewController::qk_numberOfRowsInSection(int) {
    return int(tableViewData.size());
}

std::unique_ptr<platform::ui::TableViewCell>
QRVAdminUserFeedbackViewController::qk_cellForRowAt(TableView* tableView, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // The failed row is checked first because it is not a feedback row value.
    if (const auto failed = QRVAdminFailedRow::of(value))
        return QRVAdminFailedRow::cell(tableView, *failed);
    const Row* row = std::any_cast<Row>(&value);
    const Row::userFeedback* item = row ? row->as<Row::userFeedback>() : nullptr;
    if (!item)
        return nullptr;
    auto cell = QKTableViewCell::newCell<QRVAdminUserFeedbackItemTableViewCell>(tableView);
    if (!cell)
        return nullptr;
    // The cell holds a weak reference; feedbackList keeps the record alive.
    cell->feedback = item->value;
    cell->reloadCellContent();
    return cell;
}

void QRVAdminUserFeedbackViewController::qk_didSelectRowAt(TableView*, const IndexPath& indexPath) {
    // Only the failed row reacts to a tap.
    if (!QRVAdminFailedRow::of(qk_tableViewDataAt(indexPath)))
        return;
    // Cleared before reloadRows, so the failed row disappears while the new read is in flight.
    readFailure.reset();
    reloadRows();
    loadFeedbacks();
}

qreal QRVAdminUserFeedbackViewController::qk_estimatedRowHeight(TableView*) {
    // Only an estimate; the self-sizing adapter measures the real row heights.
    return kEstimatedRowHeight;
}
