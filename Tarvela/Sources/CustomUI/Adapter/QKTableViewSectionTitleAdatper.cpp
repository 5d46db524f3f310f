/*
 * Answers the table's header titles and index-bar titles from the two lists the screen set. Only
 * the header lookup is bounded by its list.
 */
#include "CustomUI/Adapter/QKTableViewSectionTitleAdatper.h"

QStringList QKTableViewSectionTitleAdatper::sectionIndexTitles(platform::ui::TableView*) {
    return tableViewSectionIndexTitles();
}

QString QKTableViewSectionTitleAdatper::titleForHeader(platform::ui::TableView*, int section) {
    const QStringList& titles = tableViewSectionTitles();
    if (section < 0 || section >= titles.size())
        return {};
    return titles.at(section);
}
