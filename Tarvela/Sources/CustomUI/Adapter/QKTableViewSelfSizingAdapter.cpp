/*
 * Extends the base setup by switching the table to automatic row heights and giving it an estimate
 * for rows not yet measured.
 */
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"

void QKTableViewSelfSizingAdapter::setUp(platform::ui::TableView& tableView,
                                         QKTableViewAdapterDelegate* delegate) {
    QKTableViewAdapter::setUp(tableView, delegate);
    tableView.setRowHeight(platform::ui::TableView::AutomaticDimension);
    // A delegate without the self-sizing interface, or a null one, casts to null and gets the
    // 100-point default.
    auto* sizing = dynamic_cast<QKTableViewSelfSizingAdapterDelegate*>(delegate);
    tableView.setEstimatedRowHeight(sizing ? sizing->qk_estimatedRowHeight(&tableView)
                                           : kDefaultEstimatedRowHeight);
}
