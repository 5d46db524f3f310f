#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"
#include "Managers/QRVContentPagingCloudFetcherDelegate.h"

#include <QString>

#include <any>
#include <memory>
#include <vector>

class QRVContentPagingCloudFetcher;
class QRVNotification;

// The in-app notification list: the notifications the team published, newest first, one page of them read
// the first time the screen appears. A spinner row stands in until the page arrives; a failed read shows a
// row that tries again when tapped, and the next appearance reads again. A tapped notification follows its
// link through the hub. Administrators can swipe a row to edit its title or message.
class QRVNotificationViewController : public QRVBaseTableViewController,
                                      public QRVFlowNavigationHandleable,
                                      public QRVContentPagingCloudFetcherDelegate {
    Q_OBJECT
public:
    static constexpr int kPageLimit = 30;
    static inline const QString kEditTitle = QStringLiteral("Edit Title");
    static inline const QString kEditMessage = QStringLiteral("Edit Message");

    QRVNotificationViewController();
    ~QRVNotificationViewController() override;

    QRVContentPagingCloudFetcher* fetcher() const { return m_fetcher; }
    const std::vector<std::any>& tableViewData() const { return m_tableViewData; }
    const std::vector<std::shared_ptr<QRVNotification>>& notificationList() const {
        return m_notificationList;
    }

    void setUpInstancesOnViewDidLoad() override;
    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;
    std::optional<platform::ui::Color> defaultBackgroundColor() override;

    void qk_prepareTableViewData() override;
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override;
    int qk_numberOfSections() override;
    int qk_numberOfRowsInSection(int section) override;
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override;
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override;
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override;

    // Every row of an administrator's list can be swiped; nobody else's.
    bool canEditRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    // "Edit Title" (blue), then "Edit Message" (green).
    QList<platform::ui::RowAction> editActionsForRow(platform::ui::TableView* tableView,
                                                     const platform::ui::IndexPath& indexPath) override;

    void contentPagingCloudFetcherDidLoad(const std::vector<std::shared_ptr<QRVNotification>>& page,
                                          bool isFirstPage) override;
    void contentPagingCloudFetcherDidFail() override;

private:
    enum class EditMode { editTitle, editMessage };

    std::shared_ptr<QRVNotification> notificationAt(const platform::ui::IndexPath& indexPath);
    // Reads the first page again, the spinner row standing in meanwhile.
    void retry();
    void openNotification(const std::shared_ptr<QRVNotification>& notification);
    void openEditor(const platform::ui::IndexPath& indexPath, EditMode mode);

    QRVContentPagingCloudFetcher* m_fetcher = nullptr;
    std::vector<std::any> m_tableViewData;
    std::vector<std::shared_ptr<QRVNotification>> m_notificationList;
    bool m_readFailed = false;
};
