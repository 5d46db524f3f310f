/*
 * Drives the comment thread screen. It owns the loaded comments and the paging flags, and on each
 * qk_reloadData it rebuilds the row list from them in qk_prepareTableViewData. The table's height,
 * cell, display and tap calls are answered by looking up that row. Loading runs in a cycle:
 * refreshContentList, retryLoadingPage or loadNextPageIfNeeded set isLoadingData and call
 * queryComments, and the answer reaches handlePage, which updates the list, cursor and flags and
 * reloads. A loading row reaching the screen is what asks for the next page. Posting goes through
 * footerTextInputBarDidSubmit, and a sign-in notification switches the footer from the sign-in
 * button to the input bar.
 */
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperQuestionCommentScense.h"
#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "CustomUI/View/QKFooterTextInputBarView.h"
#include "CustomUI/View/QRVLineView.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/QuestionComment/QRVQuestionCommentCommetSectionHeaderTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentEmptyLabelTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentHeaderQuestionTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentLoadFailedTableViewCell.h"
#include "Scenes/Setting/QRVBackBarButton.h"

#include <QPointer>
#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;
using Row = QRVCellHelperQuestionCommentScense;

namespace {

// The input bar's starting height and the sign-in footer's fixed height.
constexpr qreal kInputBarHeight = 48;
constexpr int kSignInFooterHeight = 64;

// Null when the row holds the other helper type or nothing. Each table callback uses these two
// casts to tell the row kinds apart.
const Row* commentRow(const std::any& value) {
    return std::any_cast<Row>(&value);
}

const QRVCellHelperGeneral* generalRow(const std::any& value) {
    return std::any_cast<QRVCellHelperGeneral>(&value);
}

} // namespace

QRVQuestionCommentViewController::QRVQuestionCommentViewController() {
    setTitle(QStringLiteral("Bình luận"));
    // One title size wherever the thread is opened from (the About tab's stack prefers large titles).
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
}

// The bar holds this screen weakly, and the views may already be gone with a container's: nothing to undo.
QRVQuestionCommentViewController::~QRVQuestionCommentViewController() = default;

// Adds to the base view's column, under the table and in this top-to-bottom order: a separator
// line, the input bar, the sign-in footer and an empty spacer for the keyboard. Spacing is zeroed
// so they sit flush. updateFooterViews shows only one of the bar and the footer at a time.
std::unique_ptr<QWidget> QRVQuestionCommentViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVBaseTableViewController::loadView();
    auto* column = qobject_cast<QVBoxLayout*>(view->layout());
    column->setSpacing(0);
    column->addWidget(new QRVLineView(view.get()));

    footerTextInputView = new QKFooterTextInputBarView(view.get());
    footerTextInputView->setObjectName(QStringLiteral("footerTextInputView"));
    platform::ui::setBackgroundColor(footerTextInputView, QKColorExtensions::qk_background());
    footerTextInputView->constraintHeight = QKLayoutConstraint::height(footerTextInputView, kInputBarHeight);
    column->addWidget(footerTextInputView);

    viewFooterSignInContainer = new QWidget(view.get());
    viewFooterSignInContainer->setObjectName(QStringLiteral("viewFooterSignInContainer"));
    viewFooterSignInContainer->setFixedHeight(kSignInFooterHeight);
    platform::ui::setBackgroundColor(viewFooterSignInContainer, QKColorExtensions::qk_background());
    auto* signInRow = new QVBoxLayout(viewFooterSignInContainer);
    signInRow->setContentsMargins(16, 10, 16, 10);
    btnSignIn = new platform::ui::Button(QStringLiteral("Đăng nhập để bình luận"), viewFooterSignInContainer);
    btnSignIn->setObjectName(QStringLiteral("btnSignIn"));
    btnSignIn->setFont(QKFontExtensions::font_SystemSemiBold(16));
    btnSignIn->setCursor(Qt::PointingHandCursor);
    platform::ui::setBackgroundColor(btnSignIn, QRVColor::appBlue());
    platform::ui::setTextColor(btnSignIn, QColor(Qt::white));
    btnSignIn->setStyleSheet(QStringLiteral("border: none;"));
    QKViewExtensions::makeRoundCorner(btnSignIn, 8);
    // The whole footer inside its margins, not a push button's one-line height.
    btnSignIn->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    signInRow->addWidget(btnSignIn);
    column->addWidget(viewFooterSignInContainer);

    // The room the keyboard takes under the bar.
    auto* keyboardSpace = new QWidget(view.get());
    keyboardSpace->setObjectName(QStringLiteral("viewKeyboardSpace"));
    // The bar's bottom constraint is the spacer's height. Since the spacer sits below the bar,
    // raising it from 0 lifts the bar.
    footerTextInputView->constraintBottom = QKLayoutConstraint::height(keyboardSpace, 0);
    column->addWidget(keyboardSpace);

    auto* back = new QRVBackBarButton;
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVQuestionCommentViewController::btnBackTouchUpInside);
    connect(btnSignIn, &platform::ui::Button::touchUpInside, this,
            &QRVQuestionCommentViewController::btnSingInTouchUpInside);
    return view;
}

void QRVQuestionCommentViewController::setUpInstancesOnViewDidLoad() {
    // The screen receives the bar's submit calls, and the bar's text is capped at the prose limit.
    footerTextInputView->setDelegate(this);
    footerTextInputView->setTextLimit(QRVTextLimits::kProse);
}

void QRVQuestionCommentViewController::setUpUIOnViewDidLoad() {
    // Sets the footer for the sign-in state at load; the observer added in viewDidLoad keeps it
    // current afterwards.
    updateFooterViews();
}

void QRVQuestionCommentViewController::viewDidLoad() {
    QRVBaseTableViewController::viewDidLoad();
    // After a successful sign-in the footer swaps to the input bar. The QPointer drops the call
    // once this screen is gone, and the token is kept in a member.
    m_authSuccessObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kQRVNotificationNameAuthSuccess, nullptr, [screen = QPointer(this)](const platform::Notification&) {
            if (screen)
                screen->updateFooterViews();
        });
    // First draw before any answer: isDidLoadData is false, so the rows are the question and a
    // loading row.
    qk_reloadData(true);
}

void QRVQuestionCommentViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        // Shows the bar and keeps it from hiding on swipe, whatever the previous screen set.
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVQuestionCommentViewController::viewWillAppear(bool animated) {
    QRVBaseTableViewController::viewWillAppear(animated);
    // Only the first appearance loads; later ones keep the list as it is.
    if (!isDidLoadData && !isLoadingData)
        refreshContentList();
}

void QRVQuestionCommentViewController::updateFooterViews() {
    // The state is read again on each call, so calling this at any time matches the footer to the
    // current sign-in state.
    const bool signedIn = QRVUser::isSignedIn();
    footerTextInputView->setVisible(signedIn);
    viewFooterSignInContainer->setVisible(!signedIn);
}

void QRVQuestionCommentViewController::refreshContentList() {
    // A running query is never doubled; a refresh while loading does nothing.
    if (isLoadingData)
        return;
    isDidLoadData = false;
    isLoadingData = false;
    isCanLoadMoreData = false;
    isLoadFailed = false;
    isLoadingData = true;
    // lastComment is kept, so with a cursor set this asks for the page after it, and handlePage
    // appends to the list instead of clearing it.
    queryComments();
}

void QRVQuestionCommentViewController::retryLoadingPage() {
    // Acts only after a failure and with nothing running.
    if (isLoadingData || !isLoadFailed)
        return;
    isLoadFailed = false;
    isLoadingData = true;
    // A first page asks again in its place under the question; a later one at the end of the list.
    if (!lastComment)
        isDidLoadData = false;
    else
        isCanLoadMoreData = true;
    // Reloading before the query puts a loading row in place of the failure row at once. When a
    // trailing loading row is displayed it calls loadNextPageIfNeeded, but isLoadingData is
    // already true, so no second query starts.
    qk_reloadData(true);
    queryComments();
}

void QRVQuestionCommentViewController::loadNextPageIfNeeded() {
    // Needs a first answer in, nothing running and a full last page. Because of this, displaying
    // the first-load row starts nothing.
    if (!isDidLoadData || isLoadingData || !isCanLoadMoreData)
        return;
    isLoadingData = true;
    queryComments();
}

void QRVQuestionCommentViewController::queryComments() {
    // The question and cursor are passed as raw pointers; a null cursor asks for the first page.
    // The QPointer capture drops the answer if the screen is gone.
    QRVDataProviderManager::getQuestionComments(
        question.get(), lastComment.get(), limit,
        [screen = QPointer(this)](bool success,
                                  std::optional<std::vector<std::shared_ptr<QRVComment>>> page) {
            if (screen)
                screen->handlePage(success, std::move(page));
        });
}

void QRVQuestionCommentViewController::handlePage(
    bool success, std::optional<std::vector<std::shared_ptr<QRVComment>>> comments) {
    // Cleared before the answer is read, so only a full successful page can leave more to load.
    isCanLoadMoreData = false;
    isLoadFailed = !success;
    if (success) {
        // A first page replaces what was shown; a failed one leaves the list alone.
        if (!lastComment)
            commentList.clear();
        if (comments && !comments->empty()) {
            commentList.insert(commentList.end(), comments->begin(), comments->end());
            lastComment = comments->back();
            // With limit 8, a page of 8 keeps the trailing loading row and a page of 5 ends
            // paging. An empty successful page leaves the cursor unchanged and also ends paging.
            isCanLoadMoreData = int(comments->size()) >= limit;
        }
    }
    // Set on failure as well, so the first loading row gives way to either the failure row or the
    // list.
    isDidLoadData = true;
    isLoadingData = false;
    qk_reloadData(true);
}

// MARK: - Table

void QRVQuestionCommentViewController::qk_prepareTableViewData() {
    // Rebuilt whole from the flags and the list on every reload. With no question there are no
    // rows. Before any answer: the question and a loading row. After an answer with no comments:
    // the question and an empty or failure row. Otherwise: the question, a section header and the
    // comments, then a loading row if more may come, or a failure row if the last page failed.
    tableViewData.clear();
    if (!question)
        return;
    tableViewData.emplace_back(Row(Row::headerQuestion{question}));
    if (!isDidLoadData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
    if (!commentList.empty()) {
        tableViewData.emplace_back(Row(Row::commentSectionHeader{}));
        for (const auto& comment : commentList)
            tableViewData.emplace_back(Row(Row::comment{comment}));
    } else if (isDidLoadData) {
        // A real empty answer says so; a failed one offers to ask again.
        if (isLoadFailed)
            tableViewData.emplace_back(Row(Row::commentLoadFailed{}));
        else
            tableViewData.emplace_back(Row(Row::commentEmtpy{}));
        return;
    } else {
        return;
    }
    if (isDidLoadData && isCanLoadMoreData)
        tableViewData.emplace_back(QRVCellHelperGeneral(QRVCellHelperGeneral::indicatorLoading{}));
    else if (isDidLoadData && isLoadFailed)
        tableViewData.emplace_back(Row(Row::commentLoadFailed{}));
}

std::any QRVQuestionCommentViewController::qk_tableViewDataAt(const IndexPath& indexPath) {
    // Only section 0 exists. An index outside the rows yields an empty any, which the callers
    // treat as no known row: height 0 and the base class's cell.
    if (indexPath.section != 0 || indexPath.row < 0 || indexPath.row >= int(tableViewData.size()))
        return {};
    return tableViewData[size_t(indexPath.row)];
}

qreal QRVQuestionCommentViewController::qk_heightForRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Each row kind maps to its cell class's static cellHeight. The question header and the
    // comments pass their model, so their heights follow their content.
    if (const Row* row = commentRow(value)) {
        if (const auto* header = row->as<Row::headerQuestion>())
            return QRVQuestionCommentHeaderQuestionTableViewCell::cellHeight(header->value);
        if (const auto* comment = row->as<Row::comment>())
            return QRVQuestionCommentItemTableViewCell::cellHeight(comment->value);
        if (row->is<Row::commentSectionHeader>())
            return QRVQuestionCommentCommetSectionHeaderTableViewCell::cellHeight({});
        if (row->is<Row::commentEmtpy>())
            return QRVQuestionCommentEmptyLabelTableViewCell::cellHeight({});
        if (row->is<Row::commentLoadFailed>())
            return QRVQuestionCommentLoadFailedTableViewCell::cellHeight({});
    }
    if (const QRVCellHelperGeneral* row = generalRow(value);
        row && row->is<QRVCellHelperGeneral::indicatorLoading>())
        return QRVIndicatorLoadingTableViewCell::cellHeight({});
    return 0;
}

std::unique_ptr<TableViewCell> QRVQuestionCommentViewController::qk_cellForRowAt(TableView* tableView,
                                                                                 const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Cells are made bare here; their data is bound in qk_updateUIOnWillDisplayFor.
    if (const Row* row = commentRow(value)) {
        if (row->is<Row::headerQuestion>())
            return QKTableViewCell::newCell<QRVQuestionCommentHeaderQuestionTableViewCell>(tableView);
        if (row->is<Row::comment>())
            return QKTableViewCell::newCell<QRVQuestionCommentItemTableViewCell>(tableView);
        if (row->is<Row::commentSectionHeader>())
            return QKTableViewCell::newCell<QRVQuestionCommentCommetSectionHeaderTableViewCell>(tableView);
        if (row->is<Row::commentEmtpy>())
            return QKTableViewCell::newCell<QRVQuestionCommentEmptyLabelTableViewCell>(tableView);
        if (row->is<Row::commentLoadFailed>())
            return QKTableViewCell::newCell<QRVQuestionCommentLoadFailedTableViewCell>(tableView);
    }
    if (const QRVCellHelperGeneral* row = generalRow(value);
        row && row->is<QRVCellHelperGeneral::indicatorLoading>())
        return QKTableViewCell::newCell<QRVIndicatorLoadingTableViewCell>(tableView);
    return QRVBaseTableViewController::qk_cellForRowAt(tableView, indexPath);
}

void QRVQuestionCommentViewController::qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell,
                                                                   const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    if (const Row* row = commentRow(value)) {
        if (const auto* comment = row->as<Row::comment>()) {
            if (auto* commentCell = qobject_cast<QRVQuestionCommentItemTableViewCell*>(cell)) {
                // The cell keeps the comment weakly, and commentList holds it strongly, so it
                // stays alive while shown.
                commentCell->setComment(comment->value);
                commentCell->reloadCellContent();
            }
        } else if (const auto* header = row->as<Row::headerQuestion>()) {
            if (auto* headerCell = qobject_cast<QRVQuestionCommentHeaderQuestionTableViewCell*>(cell)) {
                headerCell->setQuestion(header->value);
                headerCell->reloadCellContent();
            }
        }
        return;
    }
    if (const QRVCellHelperGeneral* row = generalRow(value);
        row && row->is<QRVCellHelperGeneral::indicatorLoading>()) {
        if (auto* loading = qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell))
            loading->indicatorLoading()->startAnimating();
        // A loading row coming into view is what triggers the next page; loadNextPageIfNeeded's
        // guards decide whether one starts.
        loadNextPageIfNeeded();
    }
}

void QRVQuestionCommentViewController::qk_handleDidSeletecRowAt(TableView*, const IndexPath& indexPath) {
    const std::any value = qk_tableViewDataAt(indexPath);
    // Only the failure row reacts to a tap.
    if (const Row* row = commentRow(value); row && row->is<Row::commentLoadFailed>())
        retryLoadingPage();
}

// MARK: - Posting

void QRVQuestionCommentViewController::footerTextInputBarDidSubmit(const QString& text) {
    // QRVComment::make can return null. In that case the text goes back to the bar and nothing is
    // sent.
    std::shared_ptr<QRVComment> comment = QRVComment::make(
        question ? std::optional<qint64>(question->questionID) : std::nullopt, QRVUser::currentUser(), text);
    if (!comment) {
        restoreInput(text);
        return;
    }
    setPosting(true);
    // text is captured by value so a failed answer can put it back in the bar. The QPointer drops
    // the answer once the screen is gone.
    QRVDataProviderManager::addQuestionComment(
        comment, [screen = QPointer(this), text](bool success, std::shared_ptr<QRVComment> stored,
                                                 std::optional<platform::cloud::CloudError> error) {
            if (!screen)
                return;
            screen->setPosting(false);
            if (!success || !stored) {
                screen->restoreInput(text);
                screen->presentPostFailure(error);
                return;
            }
            // Shown at once, at the top; the paging cursor and flags stay as they were.
            screen->commentList.insert(screen->commentList.begin(), std::move(stored));
            // Rebuilding the rows shows the new comment right under the section header, which is
            // also added if the list was empty.
            screen->qk_reloadData(true);
        });
}

void QRVQuestionCommentViewController::setPosting(bool posting) {
    // While posting, the send button is hidden and the spinner turns; calling with false brings
    // the button back.
    footerTextInputView->_btnSend->setVisible(!posting);
    if (posting)
        footerTextInputView->_indicatorProcessing->startAnimating();
    else
        footerTextInputView->_indicatorProcessing->stopAnimating();
}

void QRVQuestionCommentViewController::presentPostFailure(
    const std::optional<platform::cloud::CloudError>& error) {
    // Both messages and the error go to QRVCloudFailure::message, and its result is the alert
    // body, with one OK button and no handler.
    present(QKGUIManager::alert(kPostFailedTitle,
                                QRVCloudFailure::message(error, kPostRefusedMessage, kPostFailedMessage),
                                {QStringLiteral("OK")}, {}),
            true);
}

void QRVQuestionCommentViewController::restoreInput(const QString& text) {
    const QString typedSince = footerTextInputView->text();
    // Example: posting "abc" and then typing "de" while waiting gives "abc" and "de" on two lines;
    // with nothing typed since, the bar holds just "abc".
    footerTextInputView->setText(typedSince.isEmpty() ? text : text + QLatin1Char('\n') + typedSince);
}

// MARK: - Actions

void QRVQuestionCommentViewController::btnBackTouchUpInside() {
    closeScene();
}

void QRVQuestionCommentViewController::btnSingInTouchUpInside() {
    // Once sign-in succeeds, the auth notification observer swaps the footer for the input bar.
    QRVGUIManager::showSignIn(this);
}
