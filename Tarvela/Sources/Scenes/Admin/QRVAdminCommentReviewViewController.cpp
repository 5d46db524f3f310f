/*
 * Lists every question comment for moderators in one section, kPageLimit at a time.
 * fetchCommentList reads the page after lastFetchedDocument and hands it to receivePage or
 * receiveFailure; qk_prepareTableViewData then rebuilds the rows from commentList. A spinner row
 * leads before the first page arrives and trails while more can be read, and showing that trailing
 * spinner asks for the next page. Rows are std::any values of three kinds (comment, spinner and
 * failure), and each table callback tells them apart by casting. Tapping a comment opens its
 * question already answered, and administrators can swipe to delete a comment.
 */
#include "Scenes/Admin/QRVAdminCommentReviewViewController.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperQuestionCommentScense.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "Scenes/Admin/QRVAdminFailedAlert.h"
#include "Scenes/Admin/QRVAdminFailedRow.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"

#include <QPointer>

#include <algorithm>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperQuestionCommentScense;

namespace {

// True only for a general helper row holding the loading-spinner case; any other type or case
// gives false.
bool isSpinner(const std::any& value) {
    const auto* row = std::any_cast<QRVCellHelperGeneral>(&value);
    return row && row->is<QRVCellHelperGeneral::indicatorLoading>();
}

} // namespace

QRVAdminCommentReviewViewController::QRVAdminCommentReviewViewController() {
    // This is the page size that fetchCommentList passes with each read.
    limit = kPageLimit;
}

QRVAdminCommentReviewViewController::~QRVAdminCommentReviewViewController() = default;

// MARK: - Life cycle

void QRVAdminCommentReviewViewController::setUpUIOnViewDidLoad() {
    setTitle(kTitle);
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    // The spinner row shows while the first page is read.
    qk_reloadData(true);
}

void QRVAdminCommentReviewViewController::setUpHeaderFooterBarsStatus() {
    // The navigation bar is shown without animation and is kept from hiding on swipe, so the title
    // stays over the list.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

std::optional<platform::ui::Color> QRVAdminCommentReviewViewController::defaultBackgroundColor() {
    return QKColorExtensions::qk_background();
}

void QRVAdminCommentReviewViewController::viewWillAppear(bool animated) {
    QRVBaseTableViewController::viewWillAppear(animated);
    // Coming back from a question keeps what was read.
    if (!isDidLoadData && !isLoadingData)
        refreshContentList();
}

// MARK: - Paging

void QRVAdminCommentReviewViewController::refreshContentList() {
    // A refresh while a read is running is ignored, so two reads never run at once.
    if (isLoadingData)
        return;
    resetPaging();
    fetchCommentList();
}

void QRVAdminCommentReviewViewController::fetchCommentList() {
    // The flag is raised before the request so that refreshContentList skips while this read is
    // running.
    isLoadingData = true;
    QRVDataProviderManager::getAllQuestionComments(
        lastFetchedDocument.get(), limit, [screen = QPointer(this)](bool success, auto comments, auto error) {
            if (!screen)
                return;
            if (success)
                screen->receivePage(screen->commentList, comments);
            else
                screen->receiveFailure(screen->commentList, QRVAdminFailedAlert::readFailureReason(error));
            // The table is rebuilt after success and failure alike, so the spinner gives way to
            // comments or to a failure row.
            screen->qk_reloadData(true);
        });
}

// MARK: - Table

void QRVAdminCommentReviewViewController::qk_prepareTableViewData() {
    // The rows are rebuilt from scratch on each reload, in this order: a leading spinner or
    // failure row, then the comments, then a trailing spinner.
    tableViewData.clear();
    const auto spinner = QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{});
    // Example: loaded, no failure, three comments and more available gives four rows, the three
    // comments followed by the spinner. Before the first page arrives, the only row is the
    // spinner.
    if (!isDidLoadData)
        tableViewData.emplace_back(spinner);
    else if (firstPageFailure)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::loadFailed{*firstPageFailure}));
    for (const std::shared_ptr<QRVComment>& comment : commentList)
        tableViewData.emplace_back(Row(Row::comment{comment}));
    if (isDidLoadData && isCanLoadMoreData)
        tableViewData.emplace_back(spinner);
}

std::any QRVAdminCommentReviewViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // A path outside the single section or past the end gives an empty any, which every cast below
    // treats as no row.
    if (indexPath.section != 0 || indexPath.row < 0 || std::size_t(indexPath.row) >= tableViewData.size())
        return {};
    return tableViewData[std::size_t(indexPath.row)];
}

int QRVAdminCommentReviewViewController::qk_numberOfRowsInSection(int) {
    // There is one section, so the section argument is ignored.
    return int(tableViewData.size());
}

// Null for any row that is not a comment, so it also serves as the row-kind test in the callbacks.
std::shared_ptr<QRVComment> QRVAdminCommentReviewViewController::commentAt(const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    const auto* row = std::any_cast<Row>(&value);
    const auto* comment = row ? row->as<Row::comment>() : nullptr;
    return comment ? comment->value : nullptr;
}

// Comment rows size to their content, the spinner has its fixed height, a failure row sizes
// automatically, and anything else gets zero height.
qreal QRVAdminCommentReviewViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    if (const std::shared_ptr<QRVComment> comment = commentAt(indexPath))
        return QRVQuestionCommentItemTableViewCell::cellHeight(comment);
    if (isSpinner(qk_tableViewDataAt(indexPath)))
        return QRVIndicatorLoadingTableViewCell::cellHeight({});
    if (QRVAdminFailedRow::of(qk_tableViewDataAt(indexPath)))
        return TableView::AutomaticDimension;
    return 0;
}

std::unique_ptr<TableViewCell>
QRVAdminCommentReviewViewController::qk_cellForRowAt(TableView* tableView, const IndexPath& indexPath) {
    // The cell is only created here; its comment is filled in when it is about to display.
    if (commentAt(indexPath))
        return QKTableViewCell::newCell<QRVQuestionCommentItemTableViewCell>(tableView);
    if (isSpinner(qk_tableViewDataAt(indexPath)))
        return QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(tableView);
    if (const auto failed = QRVAdminFailedRow::of(qk_tableViewDataAt(indexPath)))
        return QRVAdminFailedRow::cell(tableView, *failed);
    // Unrecognised rows fall back to the base class's cell.
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVAdminCommentReviewViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                      const IndexPath& indexPath) {
    if (const std::shared_ptr<QRVComment> comment = commentAt(indexPath)) {
        // The comment is set only when the cell really is a comment cell; the reload then draws
        // it.
        if (auto* commentCell = qobject_cast<QRVQuestionCommentItemTableViewCell*>(cell)) {
            commentCell->setComment(comment);
            commentCell->reloadCellContent();
        }
        return;
    }
    if (!isSpinner(qk_tableViewDataAt(indexPath)))
        return;
    // The leading spinner shown before the first page also reaches the check below, so
    // shouldLoadNextPage decides whether a read starts.
    if (auto* loading = qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell))
        loading->indicatorLoading()->startAnimating();
    // Showing the trailing spinner is what asks for the next page.
    if (shouldLoadNextPage())
        fetchCommentList();
}

void QRVAdminCommentReviewViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    // Tapping a failure row retries from the first page.
    if (const std::shared_ptr<QRVComment> comment = commentAt(indexPath))
        openQuestion(*comment);
    else if (QRVAdminFailedRow::of(qk_tableViewDataAt(indexPath)))
        refreshContentList();
}

void QRVAdminCommentReviewViewController::openQuestion(const QRVComment& comment) {
    // The question is looked up in the local database for the licence being learnt. Without a
    // licence or a question ID, nothing opens.
    const std::optional<QRVLicenseType> license = QRVConfigurationManager::licenseIsLearning();
    if (!license || !comment.questionID)
        return;
    std::shared_ptr<QRVQuestion> question =
        QRVDatabaseManager::shared().question(*comment.questionID, license);
    if (!question)
        return;
    // Shown as answered, with its explanation.
    question->finishAnswering(true);
    // The question opens in exam-result mode as a one-question list starting at index 0, pushed on
    // this screen's navigation stack.
    QRVGUIManager::showQuestionLearning(
        QRVGUIManager::QuestionLearningUsingMode::examResult, 0,
        std::vector<std::shared_ptr<QRVQuestion>>{question}, nullptr, std::nullopt, std::nullopt, 0,
        std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded, this,
                                                     std::nullopt));
}

// MARK: - Deleting

bool QRVAdminCommentReviewViewController::canEditRow(TableView*, const IndexPath& indexPath) {
    // Only comment rows can be edited, and only while the signed-in user is an administrator; this
    // is checked each time the table asks.
    return commentAt(indexPath) && QRVUser::isAdministrator(QRVUser::currentUser());
}

void QRVAdminCommentReviewViewController::commitDelete(TableView*, const IndexPath& indexPath) {
    const std::shared_ptr<QRVComment> comment = commentAt(indexPath);
    if (!comment)
        return;
    QRVDataProviderManager::deleteQuestionComment(
        comment,
        [screen = QPointer(this), comment](bool success, std::optional<platform::cloud::CloudError> error) {
            if (!screen)
                return;
            if (!success) {
                // On failure an alert is shown and the list stays as it was.
                QRVAdminFailedAlert::present(screen, error);
                return;
            }
            // The list may have changed while the delete was under way (another delete, a refresh): the
            // document goes wherever it is listed now, and nothing goes when it is no longer listed.
            auto& list = screen->commentList;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const std::shared_ptr<QRVComment>& listed) {
                                          // Comments are matched by documentID rather than by
                                          // pointer, so a copy of the same document brought in by
                                          // a refresh is removed too.
                                          return listed->documentID == comment->documentID;
                                      }),
                       list.end());
            // The reload rebuilds the rows from the shortened list.
            screen->qk_reloadData(true);
        });
}
