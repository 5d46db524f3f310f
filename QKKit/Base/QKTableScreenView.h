#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::ui {
class TableView;
}

// The view of a screen that is one plain table over its whole area, the form of the list screens driven by a
// table adapter. Takes the screen's base view, puts the table (named "tableView") in a column without margins
// and hands it back through `tableView`; whatever goes under the table is added to the same column.
std::unique_ptr<QWidget> qk_tableScreenView(std::unique_ptr<QWidget> view,
                                            QPointer<platform::ui::TableView>& tableView);
