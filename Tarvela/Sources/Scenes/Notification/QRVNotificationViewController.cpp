/*
 * Lists notifications that a cloud fetcher reads page by page, with a spinner or failure row above
 * them until a load succeeds. The fetcher reports pages and failures through its delegate calls,
 * which update m_notificationList and m_readFailed and reload the table. qk_prepareTableViewData
 * rebuilds m_tableViewData from those two, and the other table methods read rows back through
 * qk_tableViewDataAt. Tapping a notification logs an analytics event and hands the notification to
 * the GUI manager, and tapping the failure row retries. For administrators, each row also offers
 * swipe actions that open an editor for its title or its message.
 */
#include "Scenes/Notification/QRVNotificationViewController.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperNotificationListScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"
#include "Managers/QRVContentPagingCloudFetcher.h"
#include "Managers/QRVGAIEventName.h"
#include "Managers/QRVNotification.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/Notification/QRVNotificationItemEditViewController.h"
#include "Scenes/Notification/QRVNotificationItemTableViewCell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using General = QRVCellHelperGeneral;
using Rows = QRVCellHelperNotificationListScense;

namespace {

const QString kEditorIdentifier = QStringLiteral("QRVNotificationItemEditViewController");
// The top and bottom content inset of the list, applied in setUpUIOnViewDidLoad.
constexpr qreal kVerticalInset = 14;

// Null for any value that is not a Rows, including an empty any.
const Rows* listRow(const std::any& value) {
    return std::any_cast<Rows>(&value);
}

// True only for a General holding indicatorLoading.
bool isSpinnerRow(const std::any& value) {
    const auto* row = std::any_cast<General>(&value);
    return row && row->is<General::indicatorLoading>();
}

} // namespace

QRVNotificationViewController::QRVNotificationViewController()
    : m_fetcher(new QRVContentPagingCloudFetcher(this)) {
    setTitle(QStringLiteral("Thông báo"));
}

QRVNotificationViewController::~QRVNotificationViewController() = default;

// MARK: - Life cycle

void QRVNotificationViewController::setUpInstancesOnViewDidLoad() {
    m_fetcher->pageLimit = kPageLimit;
    // Page size and delegate are set before setUpUIOnViewWillAppear can start the first read.
    m_fetcher->setDelegate(this);
}

void QRVNotificationViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    tableView()->setShowsSeparators(false);
    platform::ui::setBackgroundColor(tableView()->viewport(), QKColorExtensions::qk_GroupedBackground());
    tableView()->setContentInset(QMarginsF(0, kVerticalInset, 0, kVerticalInset));
}

void QRVNotificationViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVNotificationViewController::setUpUIOnViewWillAppear() {
    // A list that has loaded once is not read again while the screen exists; one whose read failed is.
    if (!m_fetcher->isDidLoadData && !m_fetcher->isLoadingData) {
        // Cleared so the spinner, not the failure row, shows while the new read runs.
        m_readFailed = false;
        m_fetcher->refreshItemsList();
    }
    // Reloads even when no read starts, so the rows match the current state.
    qk_reloadData(true);
}

std::optional<platform::ui::Color> QRVNotificationViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_GroupedBackground();
}

void QRVNotificationViewController::contentPagingCloudFetcherDidLoad(
    const std::vector<std::shared_ptr<QRVNotification>>& page, bool isFirstPage) {
    // A first page replaces the list, so a refresh does not duplicate rows; later pages are
    // appended in order.
    if (isFirstPage)
        m_notificationList.clear();
    m_notificationList.insert(m_notificationList.end(), page.begin(), page.end());
    m_readFailed = false;
    qk_reloadData(true);
}

void QRVNotificationViewController::contentPagingCloudFetcherDidFail() {
    // Until something has loaded and while no read is running, this makes the leading row a
    // failure row instead of the spinner.
    m_readFailed = true;
    qk_reloadData(true);
}

void QRVNotificationViewController::retry() {
    m_readFailed = false;
    m_fetcher->refreshItemsList();
    // Reloads right after starting the read; with m_readFailed false, the leading row becomes the
    // spinner again.
    qk_reloadData(true);
}

// MARK: - Table

void QRVNotificationViewController::qk_prepareTableViewData() {
    m_tableViewData.clear();
    // The cases before a successful load: if the read failed and none is running, one failure row,
    // otherwise one spinner row. After a load, there is no leading row. The notifications follow
    // in every case.
    if (!m_fetcher->isDidLoadData) {
        if (m_readFailed && !m_fetcher->isLoadingData)
            m_tableViewData.emplace_back(Rows(Rows::loadFailed{}));
        else
            m_tableViewData.emplace_back(General(General::indicatorLoading{}));
    }
    for (const std::shared_ptr<QRVNotification>& notification : m_notificationList)
        m_tableViewData.emplace_back(Rows(Rows::notification{notification}));
}

std::any QRVNotificationViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Anything outside section 0 or beyond the built rows yields an empty any, which the callers
    // treat as no row.
    if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= m_tableViewData.size())
        return {};
    return m_tableViewData[std::size_t(indexPath.row)];
}

int QRVNotificationViewController::qk_numberOfSections() {
    return 1;
}

int QRVNotificationViewController::qk_numberOfRowsInSection(int) {
    return int(m_tableViewData.size());
}

std::shared_ptr<QRVNotification> QRVNotificationViewController::notificationAt(const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const Rows* row = listRow(value);
    const auto* item = row ? row->as<Rows::notification>() : nullptr;
    // Null unless the row holds a notification entry.
    return item ? item->value : nullptr;
}

qreal QRVNotificationViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // The checks run in the same order as in qk_cellForRowAt, so each row's height and cell type
    // agree; an unknown row gets height 0.
    if (const std::shared_ptr<QRVNotification> notification = notificationAt(indexPath))
        return QRVNotificationItemTableViewCell::cellHeight(notification);
    if (isSpinnerRow(value))
        return QRVIndicatorLoadingTableViewCell::cellHeight(value);
    if (const Rows* row = listRow(value); row && row->is<Rows::loadFailed>())
        return QRVLoadFailedTableViewCell::cellHeight(value);
    return 0;
}

std::unique_ptr<TableViewCell> QRVNotificationViewController::qk_cellForRowAt(TableView* tableView,
                                                                              const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (notificationAt(indexPath))
        return QKTableViewCell::newCell<QRVNotificationItemTableViewCell>(tableView);
    if (isSpinnerRow(value))
        return QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(tableView);
    if (const Rows* row = listRow(value); row && row->is<Rows::loadFailed>())
        return QKTableViewCell::newCell<QRVLoadFailedTableViewCell>(tableView);
    // An unknown row falls back to the base controller's cell.
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVNotificationViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                const IndexPath& indexPath) {
    if (auto* item = qobject_cast<QRVNotificationItemTableViewCell*>(cell)) {
        // The cell holds the record weakly and then draws from it.
        item->notification = notificationAt(indexPath);
        item->reloadCellContent();
    } else if (auto* spinner = qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell)) {
        // The spinner is started each time its row is displayed.
        spinner->indicatorLoading()->startAnimating();
    }
}

void QRVNotificationViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    if (const std::shared_ptr<QRVNotification> notification = notificationAt(indexPath)) {
        openNotification(notification);
        return;
    }
    const std::any value = qk_tableViewDataAt(indexPath);
    // A tap on the spinner row does nothing.
    if (const Rows* row = listRow(value); row && row->is<Rows::loadFailed>())
        retry();
}

void QRVNotificationViewController::openNotification(const std::shared_ptr<QRVNotification>& notification) {
    // The action's raw value, if there is one, goes into the analytics event. No event is logged
    // when cloud services are absent or the event has no name.
    const std::optional<QString> action = notification->actionType
                                              ? std::optional<QString>(notification->actionType->rawValue())
                                              : std::nullopt;
    if (auto* services = platform::cloud::CloudServices::shared())
        if (const auto name =
                QRVGAIEventName::noti_ClickOnListing(action, notification->analyticsDocumentID()).eventName())
            services->analytics().logEvent(*name);
    // Also without a link: the hub then does nothing.
    auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, this, QRVSceneSource::notificationListing);
    // The configuration names this controller as the presenter, embedded in its navigation, with
    // the notification listing as the source.
    QRVGUIManager::handleAction(notification.get(), configuration);
}

// MARK: - Administrators' row actions

bool QRVNotificationViewController::canEditRow(TableView*, const IndexPath&) {
    // Every row is editable exactly when the current user is an administrator; the row itself is
    // not consulted.
    return QRVUser::isAdministrator(QRVUser::currentUser());
}

QList<platform::ui::RowAction> QRVNotificationViewController::editActionsForRow(TableView*,
                                                                                const IndexPath&) {
    using platform::ui::Color;
    using platform::ui::RowAction;
    using platform::ui::SystemColor;
    // The actions capture a QPointer, so an action fired after the screen is gone does nothing.
    QPointer<QRVNotificationViewController> self(this);
    RowAction editTitle{RowAction::Style::Normal, kEditTitle, Color::system(SystemColor::SystemBlue),
                        [self](const IndexPath& indexPath) {
                            if (self)
                                self->openEditor(indexPath, EditMode::editTitle);
                        }};
    RowAction editMessage{RowAction::Style::Normal, kEditMessage, Color::system(SystemColor::SystemGreen),
                          [self](const IndexPath& indexPath) {
                              if (self)
                                  self->openEditor(indexPath, EditMode::editMessage);
                          }};
    // The title action comes first, then the message action.
    return {editTitle, editMessage};
}

void QRVNotificationViewController::openEditor(const IndexPath& indexPath, EditMode mode) {
    // Only a notification row that is still listed opens the editor.
    const std::shared_ptr<QRVNotification> notification = notificationAt(indexPath);
    if (!notification)
        return;
    // The editor is instantiated from the notification storyboard by identifier; a screen of any
    // other class is dropped without being shown.
    std::unique_ptr<platform::ui::ViewController> screen =
        QRVStoryboard(QRVStoryboard::notification).storyboard().instantiateViewController(kEditorIdentifier);
    auto* editor = qobject_cast<QRVNotificationItemEditViewController*>(screen.get());
    if (!editor)
        return;
    // These are set before the editor is shown, since the editor reads them when its view loads.
    editor->notification = notification;
    editor->usingMode = mode == EditMode::editTitle
                            ? QRVNotificationItemEditViewController::UsingMode::editTitle
                            : QRVNotificationItemEditViewController::UsingMode::editMessage;
    editor->setHidesBottomBarWhenPushed(true);
    QRVGUIManager::showViewController(std::move(screen),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, this, std::nullopt));
}
