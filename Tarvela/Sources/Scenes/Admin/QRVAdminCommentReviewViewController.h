#pragma once

#include "Common/QRVCloudPagedList.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"

#include <QString>

#include <any>
#include <memory>
#include <vector>

class QRVComment;

// The moderators' list of every question comment, newest first, 30 at a time, a spinner row standing in
// while the first page is read and trailing while more may follow. An administrator swipes a comment to
// "Delete" it; the row goes when the service confirms, and a refused delete keeps it and says why. A tap
// opens the comment's question, answered, in the learning pager. A first page the service refuses or fails
// leaves the failed row with the reason; a tap on it reads again.
class QRVAdminCommentReviewViewController : public QRVBaseTableViewController,
                                            public QRVFlowNavigationHandleable,
                                            public QRVCloudPagedList<QRVComment> {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 30;
    static inline const QString kTitle = QStringLiteral("Comment Review");

    QRVAdminCommentReviewViewController();
    ~QRVAdminCommentReviewViewController() override;

    std::vector<std::shared_ptr<QRVComment>> commentList;
    // QRVCellHelperQuestionCommentScense comment rows and QRVCellHelperGeneral spinner and failed rows.
    std::vector<std::any> tableViewData;

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    // Reads from the first page again, unless a read is under way.
    void refreshContentList();
    void btnBackTouchUpInside() { closeScene(); }

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

    // An administrator's comment rows can be swiped to "Delete"; the spinner row cannot.
    bool canEditRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void commitDelete(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;

protected:
    void viewWillAppear(bool animated) override;

private:
    std::shared_ptr<QRVComment> commentAt(const platform::ui::IndexPath& indexPath);
    void fetchCommentList();
    void openQuestion(const QRVComment& comment);
};
