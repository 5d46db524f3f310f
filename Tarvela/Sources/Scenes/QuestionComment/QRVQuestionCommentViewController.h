#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "CustomUI/View/QKFooterTextInputBarViewDelegate.h"
#include "Platform/Cloud/CloudError.h"
#include "Platform/Foundation/NotificationCenter.h"

#include <any>
#include <memory>
#include <optional>
#include <vector>

class QKFooterTextInputBarView;
class QRVComment;
class QRVQuestion;

namespace platform::ui {
class Button;
}

// The comment thread of one question: the question on top, then its comments (pinned first, newest first),
// loaded 8 at a time as the list is scrolled to its end. A signed-in person posts through the input bar at
// the bottom; anyone else sees a sign-in footer there, which gives way to the bar once a sign-in succeeds. A
// page that does not load leaves a row that asks again when tapped; a post that does not go through gives
// its text back to the bar and says why in an alert. Made from storyboard comment by the learning pager,
// which sets the question.
class QRVQuestionCommentViewController : public QRVBaseTableViewController,
                                         public QRVFlowNavigationHandleable,
                                         public QKFooterTextInputBarViewDelegate {
    Q_OBJECT
public:
    QRVQuestionCommentViewController();
    ~QRVQuestionCommentViewController() override;

    // The alert of a post that did not go through: refused by the service, or not delivered.
    static inline const QString kPostFailedTitle = QStringLiteral("Chưa gửi được bình luận");
    static inline const QString kPostRefusedMessage = QStringLiteral(
        "Máy chủ không nhận bình luận này (ví dụ vì quá dài hoặc có quá nhiều dòng). Nội dung vẫn "
        "còn trong ô nhập: bạn hãy sửa lại rồi gửi.");
    static inline const QString kPostFailedMessage = QStringLiteral(
        "Không kết nối được đến máy chủ. Nội dung vẫn còn trong ô nhập: vui lòng kiểm tra kết nối "
        "mạng rồi gửi lại.");

    // Set by the opener before the screen shows.
    std::shared_ptr<QRVQuestion> question;

    // Comments loaded so far, newest page last; a comment posted here goes to the front.
    std::vector<std::shared_ptr<QRVComment>> commentList;
    // The rows: QRVCellHelperQuestionCommentScense or QRVCellHelperGeneral values.
    std::vector<std::any> tableViewData;
    QKFooterTextInputBarView* footerTextInputView = nullptr;
    QWidget* viewFooterSignInContainer = nullptr;
    platform::ui::Button* btnSignIn = nullptr;

    // A page answer has arrived since the last restart.
    bool isDidLoadData = false;
    // A page query is running; one at a time.
    bool isLoadingData = false;
    // The last page was full, so there may be more.
    bool isCanLoadMoreData = false;
    // The last page answer was a failure.
    bool isLoadFailed = false;
    // The paging cursor: the last comment of the last page that had any.
    std::shared_ptr<QRVComment> lastComment;
    int limit = 8;

    // The input bar for a signed-in person, the sign-in footer for anyone else.
    virtual void updateFooterViews();
    // Loads again after the last loaded comment (the cursor is kept).
    virtual void refreshContentList();
    // The failure row's tap: asks again for the page that did not load.
    void retryLoadingPage();

    void setUpInstancesOnViewDidLoad() override;
    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override {}
    void setUpHeaderFooterBarsStatus() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int section) override { return int(tableViewData.size()); }
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

    void footerTextInputBarDidSubmit(const QString& text) override;

    // Actions.
    void btnBackTouchUpInside();
    void btnSingInTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // Starts a page query after the cursor (none: the first page).
    void queryComments();
    void loadNextPageIfNeeded();
    void handlePage(bool success, std::optional<std::vector<std::shared_ptr<QRVComment>>> comments);
    // The bar's send button and spinner while a post runs.
    void setPosting(bool posting);
    // Gives a post's text back to the bar, ahead of anything typed since.
    void restoreInput(const QString& text);
    // Says in Vietnamese why a comment did not go: refused by the service, or not delivered.
    void presentPostFailure(const std::optional<platform::cloud::CloudError>& error);

    platform::NotificationCenter::Token m_authSuccessObserver;
};
