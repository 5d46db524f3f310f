#pragma once

#include "Platform/UI/IndexPath.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace platform::ui {

class TableView;
class TableViewCell;

// What a table shows. The table asks for the cells of the rows on screen only.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;

    virtual int numberOfSections(TableView* tableView);
    virtual int numberOfRows(TableView* tableView, int section) = 0;
    // A dequeued cell or a new one; null shows an empty row.
    virtual std::unique_ptr<TableViewCell> cellForRow(TableView* tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeader(TableView* tableView, int section);
    virtual QString titleForFooter(TableView* tableView, int section);
    // Titles of the index down the right edge; empty shows none.
    virtual QStringList sectionIndexTitles(TableView* tableView);
    virtual int sectionForSectionIndexTitle(TableView* tableView, const QString& title, int index);
    // A row that can be edited can be swiped to show its row actions.
    virtual bool canEditRow(TableView* tableView, const IndexPath& indexPath);
    // The swiped row's "Delete" was tapped (when the delegate gives no actions of its own).
    virtual void commitDelete(TableView* tableView, const IndexPath& indexPath);
};

} // namespace platform::ui
