/*
 * Implements the base table screen: loading the view puts one table of the constructor's style
 * into a margin-free layout and connects the screen to it. Each data-source and delegate call of
 * the table is passed on to the matching qk_ hook, which subclasses override. The table pointer is
 * weak, so it reads null before loading and after the view destroys the table.
 */
#include "QKKit/Base/QKBaseTableViewController.h"

#include "Platform/UI/TableViewCell.h"

#include <QVBoxLayout>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

// The style is only stored; it takes effect when loadView() creates the table.
QKBaseTableViewController::QKBaseTableViewController(TableView::Style style, QObject* parent)
    : QKViewController(parent), m_style(style) {}

QKBaseTableViewController::~QKBaseTableViewController() {
    // The table goes with the view, later in the teardown; it must not ask a half-destroyed screen.
    if (m_tableView) {
        m_tableView->setDelegate(nullptr);
        m_tableView->setDataSource(nullptr);
    }
}

std::unique_ptr<QWidget> QKBaseTableViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new TableView(m_style);
    table->setObjectName(QStringLiteral("tableView"));
    layout->addWidget(table);
    table->setDataSource(this);
    table->setDelegate(this);
    // m_tableView is set last; the destructor and qk_reloadData() reach the table only through it.
    m_tableView = table;
    return view;
}

// With isNeedPrepareData true, the screen rebuilds its rows before the table asks for counts and
// cells; false only redisplays the rows already prepared.
void QKBaseTableViewController::qk_reloadData(bool isNeedPrepareData) {
    if (isNeedPrepareData)
        qk_prepareTableViewData();
    if (m_tableView)
        m_tableView->reloadData();
}

// A new cell on each call, never dequeued.
std::unique_ptr<TableViewCell> QKBaseTableViewController::qk_cellForRowAt(TableView*, const IndexPath&) {
    return std::make_unique<TableViewCell>();
}

int QKBaseTableViewController::numberOfSections(TableView*) {
    return qk_numberOfSections();
}

int QKBaseTableViewController::numberOfRows(TableView*, int section) {
    return qk_numberOfRowsInSection(section);
}

std::unique_ptr<TableViewCell> QKBaseTableViewController::cellForRow(TableView* tableView,
                                                                     const IndexPath& indexPath) {
    return qk_cellForRowAt(tableView, indexPath);
}

void QKBaseTableViewController::willDisplayCell(TableView* tableView, TableViewCell* cell,
                                                const IndexPath& indexPath) {
    qk_updateUIOnWillDisplayFor(tableView, cell, indexPath);
}

void QKBaseTableViewController::didEndDisplayingCell(TableView* tableView, TableViewCell* cell,
                                                     const IndexPath& indexPath) {
    qk_handleDidEndDisplayingFor(tableView, cell, indexPath);
}

// The estimate and the exact height come from the same hook, so a row's estimate is its real
// height, e.g. 0 for every row in the base.
qreal QKBaseTableViewController::estimatedHeightForRow(TableView* tableView, const IndexPath& indexPath) {
    return qk_heightForRowAt(tableView, indexPath);
}

qreal QKBaseTableViewController::heightForRow(TableView* tableView, const IndexPath& indexPath) {
    return qk_heightForRowAt(tableView, indexPath);
}

void QKBaseTableViewController::didSelectRow(TableView* tableView, const IndexPath& indexPath) {
    qk_handleDidSeletecRowAt(tableView, indexPath);
}

// A null table skips the hook, so the scroll hooks never receive null.
void QKBaseTableViewController::scrollViewDidScroll(TableView* tableView) {
    if (tableView)
        qk_tableViewDidScroll(tableView);
}

void QKBaseTableViewController::scrollViewDidEndDecelerating(TableView* tableView) {
    if (tableView)
        qk_tableViewDidEndDecelerating(tableView);
}
