/*
 * Default answers for a table's data source: one section, no header, footer or index titles, and
 * no editable rows. A subclass overrides only what differs.
 */
#include "Platform/UI/TableViewDataSource.h"

namespace platform::ui {

int TableViewDataSource::numberOfSections(TableView*) {
    return 1;
}
QString TableViewDataSource::titleForHeader(TableView*, int) {
    return {};
}
QString TableViewDataSource::titleForFooter(TableView*, int) {
    return {};
}
QStringList TableViewDataSource::sectionIndexTitles(TableView*) {
    return {};
}
// Maps an index title to the section at the same position, so the index entry at 2 jumps to
// section 2.
int TableViewDataSource::sectionForSectionIndexTitle(TableView*, const QString&, int index) {
    return index;
}
bool TableViewDataSource::canEditRow(TableView*, const IndexPath&) {
    return false;
}
void TableViewDataSource::commitDelete(TableView*, const IndexPath&) {}

} // namespace platform::ui
