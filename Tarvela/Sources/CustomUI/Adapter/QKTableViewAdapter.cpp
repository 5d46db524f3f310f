/*
 * Answers a table's data-source and delegate questions by forwarding each one to a screen through
 * QKTableViewAdapterDelegate. When no screen is set, or the screen has been destroyed, it gives
 * neutral answers: no sections, no rows, a blank cell, no action. setUp stores both ends before it
 * installs the adapter, so the table's first questions already find the delegate in place.
 */
#include "CustomUI/Adapter/QKTableViewAdapter.h"

#include "CustomUI/Adapter/QKTableViewAdapterDelegate.h"
#include "Platform/UI/TableViewCell.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

QKTableViewAdapter::QKTableViewAdapter(QObject* parent) : QObject(parent) {}

QKTableViewAdapter::~QKTableViewAdapter() {
    // The table may already be gone, in which case the QPointer reads null.
    if (!m_tableView)
        return;
    // Only the roles that still point here are cleared. Another adapter may have been installed on
    // this table since, and it must keep them.
    if (m_tableView->dataSource() == this)
        m_tableView->setDataSource(nullptr);
    if (m_tableView->delegate() == this)
        m_tableView->setDelegate(nullptr);
}

TableView* QKTableViewAdapter::tableView() const {
    return m_tableView;
}

void QKTableViewAdapter::setTableView(TableView* tableView) {
    m_tableView = tableView;
}

QKTableViewAdapterDelegate* QKTableViewAdapter::delegate() const {
    // A QObject delegate that has been destroyed leaves the raw pointer dangling, and the QPointer
    // turning null is the sign to return none. A delegate that is not a QObject cannot be watched,
    // so it is returned as it is.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void QKTableViewAdapter::setDelegate(QKTableViewAdapterDelegate* delegate) {
    m_delegate = delegate;
    // The cross-cast finds the QObject part when the delegate also derives from QObject. It gives
    // null otherwise, including for a null delegate.
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void QKTableViewAdapter::setUp(TableView& tableView, QKTableViewAdapterDelegate* delegate) {
    setDelegate(delegate);
    setTableView(&tableView);
    tableView.setDelegate(this);
    tableView.setDataSource(this);
}

int QKTableViewAdapter::numberOfSections(TableView*) {
    QKTableViewAdapterDelegate* screen = delegate();
    return screen ? screen->qk_numberOfSections() : 0;
}

int QKTableViewAdapter::numberOfRows(TableView*, int section) {
    QKTableViewAdapterDelegate* screen = delegate();
    return screen ? screen->qk_numberOfRowsInSection(section) : 0;
}

std::unique_ptr<TableViewCell> QKTableViewAdapter::cellForRow(TableView* tableView,
                                                              const IndexPath& indexPath) {
    std::unique_ptr<TableViewCell> cell;
    if (QKTableViewAdapterDelegate* screen = delegate())
        cell = screen->qk_cellForRowAt(tableView, indexPath);
    // The table gets a cell for every row it asks about, so a missing cell becomes a blank one
    // instead of null.
    if (!cell)
        cell = std::make_unique<TableViewCell>();
    return cell;
}

void QKTableViewAdapter::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    if (QKTableViewAdapterDelegate* screen = delegate())
        screen->qk_didSelectRowAt(tableView, indexPath);
}
