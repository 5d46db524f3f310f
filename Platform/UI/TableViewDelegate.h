#pragma once

#include "Platform/UI/IndexPath.h"
#include "Platform/UI/RowAction.h"

#include <QList>

#include <memory>

class QWidget;

namespace platform::ui {

class TableView;
class TableViewCell;

// How a table lays out its rows and what it reports. The defaults answer the table's own settings.
class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;

    // TableView::AutomaticDimension sizes the row by its cell's content at the table's width.
    virtual qreal heightForRow(TableView* tableView, const IndexPath& indexPath);
    // Used until the row is first laid out; 0 or less falls back to the table's estimate.
    virtual qreal estimatedHeightForRow(TableView* tableView, const IndexPath& indexPath);
    virtual qreal heightForHeader(TableView* tableView, int section);
    virtual qreal heightForFooter(TableView* tableView, int section);
    // A view of the section's own instead of its title.
    virtual std::unique_ptr<QWidget> viewForHeader(TableView* tableView, int section);
    virtual std::unique_ptr<QWidget> viewForFooter(TableView* tableView, int section);

    virtual void willDisplayCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {}
    virtual void didEndDisplayingCell(TableView* tableView, TableViewCell* cell, const IndexPath& indexPath) {
    }
    virtual void didSelectRow(TableView* tableView, const IndexPath& indexPath) {}
    // The buttons a swipe reveals; none gives "Delete", which calls the data source's commitDelete.
    virtual QList<RowAction> editActionsForRow(TableView* tableView, const IndexPath& indexPath);

    virtual void scrollViewDidScroll(TableView* tableView) {}
    virtual void scrollViewDidEndDecelerating(TableView* tableView) {}
};

} // namespace platform::ui
