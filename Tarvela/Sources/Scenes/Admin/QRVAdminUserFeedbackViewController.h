#pragma once

#include "Common/QRVCellHelperAdminUserFeedbackListScene.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Admin/QRVAdminUserFeedbackAdapterDelegate.h"

#include <QPointer>
#include <QString>

#include <any>
#include <memory>
#include <optional>
#include <vector>

class QRVAdminUserFeedbackTableViewAdapter;
class QRVUserFeedback;

namespace platform::ui {
class Label;
class TableView;
} // namespace platform::ui

// The administrators' feedback review: the newest feedback documents, read once when the screen loads, one
// row each with its description and picture. An administrator swipes a row to delete its document; the row
// goes when the service has deleted it, and a delete that fails keeps the row and says why. A read the
// service refuses or fails leaves the failed row with the reason; a tap on it reads again.
class QRVAdminUserFeedbackViewController : public QKViewController,
                                           public QRVFlowNavigationHandleable,
                                           public QRVAdminUserFeedbackAdapterDelegate {
    Q_OBJECT
public:
    static constexpr int kFeedbackLimit = 30;
    static constexpr qreal kEstimatedRowHeight = 400;
    static inline const QString kTitle = QStringLiteral("User Feedback Review");
    // In place of the list once a read found nothing, or the last row went.
    static inline const QString kNoFeedback = QStringLiteral("Chưa có góp ý nào");

    explicit QRVAdminUserFeedbackViewController(QObject* parent = nullptr);
    ~QRVAdminUserFeedbackViewController() override;

    std::unique_ptr<QRVAdminUserFeedbackTableViewAdapter> tableViewAdapter;
    QPointer<platform::ui::TableView> tableView;
    // A QRVCellHelperAdminUserFeedbackListScene for each feedback, after the failed row when there is one.
    std::vector<std::any> tableViewData;
    // Newest first.
    std::vector<std::shared_ptr<QRVUserFeedback>> feedbackList;
    // Why the list was not read (empty when no reason was given), until it is read again.
    std::optional<QString> readFailure;
    // A read has answered with the list (empty or not).
    bool didRead = false;
    // Over the table while there is no feedback to show.
    QPointer<platform::ui::Label> lblEmpty;

    void setUpInstancesOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;

    void btnBackTouchUpInside();

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_didSelectRowAt(platform::ui::TableView* tableView,
                           const platform::ui::IndexPath& indexPath) override;
    qreal qk_estimatedRowHeight(platform::ui::TableView* tableView) override;

    void deleteFeedback(const std::shared_ptr<QRVUserFeedback>& feedback,
                        const platform::ui::IndexPath& indexPath) override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void loadFeedbacks();
    void reloadRows();
    // Drops the rows of that document, if it is still listed.
    void removeFeedback(const QString& documentID);
};
