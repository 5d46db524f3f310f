#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"

// Serves the administrators' feedback list: an administrator can swipe a feedback row to the system's
// "Delete", which the adapter hands to its screen.
class QRVAdminUserFeedbackTableViewAdapter : public QKTableViewSelfSizingAdapter {
    Q_OBJECT
public:
    using QKTableViewSelfSizingAdapter::QKTableViewSelfSizingAdapter;

    // Only an administrator, and only on a row that holds a feedback.
    bool canEditRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    void commitDelete(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
};
