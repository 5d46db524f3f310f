/*
 * Builds the full-area table layout on a screen's base view and returns that same view.
 */
#include "QKKit/Base/QKTableScreenView.h"

#include "Platform/UI/TableView.h"

#include <QVBoxLayout>

std::unique_ptr<QWidget> qk_tableScreenView(std::unique_ptr<QWidget> view,
                                            QPointer<platform::ui::TableView>& tableView) {
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The table is created without a parent; adding it to the column reparents it to the view. The
    // QPointer only observes it.
    tableView = new platform::ui::TableView(platform::ui::TableView::Style::Plain);
    tableView->setObjectName(QStringLiteral("tableView"));
    // Stretch 1 gives the table whatever height later items in the column leave free.
    column->addWidget(tableView, 1);
    return view;
}
