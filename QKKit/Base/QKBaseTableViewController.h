#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "QKKit/Base/QKTableViewHelperProtocol.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

// The base table screen. Its view is one table filling the screen, made while the view loads, with the
// screen as data source and delegate; every table question is forwarded to a qk_ hook. Screens build their
// rows in qk_prepareTableViewData() and redisplay with qk_reloadData(true). Header and footer views and row
// editing are the platform's own data source and delegate questions, which a screen answers itself.
// A row the screen sizes by its content answers TableView::AutomaticDimension from qk_heightForRowAt.
class QKBaseTableViewController : public QKViewController,
                                  public QKTableViewHelperProtocol,
                                  public platform::ui::TableViewDataSource,
                                  public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit QKBaseTableViewController(
        platform::ui::TableView::Style style = platform::ui::TableView::Style::Plain,
        QObject* parent = nullptr);
    ~QKBaseTableViewController() override;

    // Null until the view loads. The table belongs to the view.
    platform::ui::TableView* tableView() const override { return m_tableView; }
    void setTableView(platform::ui::TableView* tableView) override { m_tableView = tableView; }

    // Prepares the rows when asked, then reloads the table; without a table only the preparing happens.
    void qk_reloadData(bool isNeedPrepareData) override;
    void qk_prepareTableViewData() override {}
    // The base knows no rows: an empty value, which matches no row type.
    std::any qk_tableViewDataAt(const platform::ui::IndexPath& indexPath) override { return {}; }
    int qk_numberOfSections() override { return 0; }
    int qk_numberOfRowsInSection(int section) override { return 0; }
    // Answers both the estimated and the exact height.
    qreal qk_heightForRowAt(platform::ui::TableView* tableView,
                            const platform::ui::IndexPath& indexPath) override {
        return 0;
    }
    // A plain, empty cell: the fallback for rows of no kind the screen knows.
    std::unique_ptr<platform::ui::TableViewCell>
    qk_cellForRowAt(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void qk_updateUIOnWillDisplayFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                     const platform::ui::IndexPath& indexPath) override {}
    void qk_handleDidEndDisplayingFor(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                                      const platform::ui::IndexPath& indexPath) override {}
    void qk_handleDidSeletecRowAt(platform::ui::TableView* tableView,
                                  const platform::ui::IndexPath& indexPath) override {}
    void qk_tableViewDidScroll(platform::ui::TableView* tableView) override {}
    void qk_tableViewDidEndDecelerating(platform::ui::TableView* tableView) override {}

    // The platform's questions, forwarded to the hooks above.
    int numberOfSections(platform::ui::TableView* tableView) override;
    int numberOfRows(platform::ui::TableView* tableView, int section) override;
    std::unique_ptr<platform::ui::TableViewCell>
    cellForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void willDisplayCell(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                         const platform::ui::IndexPath& indexPath) override;
    void didEndDisplayingCell(platform::ui::TableView* tableView, platform::ui::TableViewCell* cell,
                              const platform::ui::IndexPath& indexPath) override;
    qreal estimatedHeightForRow(platform::ui::TableView* tableView,
                                const platform::ui::IndexPath& indexPath) override;
    qreal heightForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void didSelectRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(platform::ui::TableView* tableView) override;
    void scrollViewDidEndDecelerating(platform::ui::TableView* tableView) override;

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    platform::ui::TableView::Style m_style;
    QPointer<platform::ui::TableView> m_tableView;
};
