#pragma once

#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"

#include <QObject>
#include <QPointer>

class QKTableViewAdapterDelegate;

// Serves a table as its data source and delegate on behalf of a screen that owns its own table, forwarding
// each question to the screen. The screen keeps the adapter; the adapter holds the table and the screen
// weakly, so a screen released while its table still shows leaves a table of no rows.
class QKTableViewAdapter : public QObject,
                           public platform::ui::TableViewDataSource,
                           public platform::ui::TableViewDelegate {
    Q_OBJECT
public:
    explicit QKTableViewAdapter(QObject* parent = nullptr);
    // Leaves the table without data source and delegate rather than pointing at a dead adapter.
    ~QKTableViewAdapter() override;

    virtual platform::ui::TableView* tableView() const;
    virtual void setTableView(platform::ui::TableView* tableView);
    virtual QKTableViewAdapterDelegate* delegate() const;
    virtual void setDelegate(QKTableViewAdapterDelegate* delegate);

    // Stores the delegate and the table, then serves the table. Calling it again replaces both.
    virtual void setUp(platform::ui::TableView& tableView, QKTableViewAdapterDelegate* delegate);

    int numberOfSections(platform::ui::TableView* tableView) override;
    int numberOfRows(platform::ui::TableView* tableView, int section) override;
    // A plain empty cell when the screen is gone or has no cell for the row.
    std::unique_ptr<platform::ui::TableViewCell>
    cellForRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    // The row stays selected: deselecting is the screen's call.
    void didSelectRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;

private:
    QPointer<platform::ui::TableView> m_tableView;
    QKTableViewAdapterDelegate* m_delegate = nullptr;
    // Set when the delegate is a QObject, so that its destruction is noticed.
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
};
