/*
 * Declares the menu screen's table callbacks and the data behind them. Its table is a vector of
 * sections, each a vector of QRVCellHelperAdmin rows, filled by qk_prepareTableViewData. The
 * public callbacks reach a row through the private rowAt, and the tap handler turns it into a
 * token copy or an opened list.
 */
#pragma once

#include "Common/QRVCellHelperAdmin.h"
#include "Common/QRVFlowNavigationHandleable.h"
#include "CustomUI/Cell/QRVBaseTableViewController.h"

#include <vector>

// The administrators' menu: copies the device's two push tokens and opens the moderation lists.
class QRVAdminMasterViewController : public QRVBaseTableViewController, public QRVFlowNavigationHandleable {
    Q_OBJECT
public:
    // As the About screen's row that opens it reads.
    static inline const QString kTitle = QStringLiteral("Admin master");

    QRVAdminMasterViewController();
    ~QRVAdminMasterViewController() override;

    // Read-only access to the sections; empty until qk_prepareTableViewData has run.
    const std::vector<std::vector<QRVCellHelperAdmin>>& tableViewData() const { return m_tableViewData; }

    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;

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
    // Each section has a blank 30-point header and no footer.
    qreal heightForHeader(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<QWidget> viewForHeader(platform::ui::TableView* tableView, int section) override;
    qreal heightForFooter(platform::ui::TableView* tableView, int section) override;

private:
    // Points into m_tableViewData; null when either index is out of range.
    const QRVCellHelperAdmin* rowAt(const platform::ui::IndexPath& indexPath) const;
    void copyToken(const std::optional<QString>& token);
    void openList(const QString& identifier);

    // The outer index is the section and the inner index the row, matching IndexPath.
    std::vector<std::vector<QRVCellHelperAdmin>> m_tableViewData;
};
