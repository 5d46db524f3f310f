/*
 * Default layout answers for a table delegate. Row heights, estimates and header and footer
 * heights come from the table's own settings. Custom header and footer views are absent, and swipe
 * actions are empty.
 */
#include "Platform/UI/TableViewDelegate.h"

#include "Platform/UI/TableView.h"

#include <QWidget>

namespace platform::ui {

// The defaults answer the table's own settings.
qreal TableViewDelegate::heightForRow(TableView* t, const IndexPath&) {
    return t->rowHeight();
}
qreal TableViewDelegate::estimatedHeightForRow(TableView* t, const IndexPath&) {
    return t->estimatedRowHeight();
}
qreal TableViewDelegate::heightForHeader(TableView* t, int) {
    return t->sectionHeaderHeight();
}
qreal TableViewDelegate::heightForFooter(TableView* t, int) {
    return t->sectionFooterHeight();
}
// Null leaves the section showing its title rather than a view of its own.
std::unique_ptr<QWidget> TableViewDelegate::viewForHeader(TableView*, int) {
    return nullptr;
}
std::unique_ptr<QWidget> TableViewDelegate::viewForFooter(TableView*, int) {
    return nullptr;
}
QList<RowAction> TableViewDelegate::editActionsForRow(TableView*, const IndexPath&) {
    return {};
}

} // namespace platform::ui
