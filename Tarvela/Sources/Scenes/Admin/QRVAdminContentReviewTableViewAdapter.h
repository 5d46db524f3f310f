#pragma once

#include "CustomUI/Adapter/QKTableViewSelfSizingAdapter.h"

// The table adapter of the moderation lists of promotions, listings and reviews: an administrator swipes a
// row holding a record to "Enable", "Reject" or "Disable" it, which the adapter's delegate carries out when
// it is a QRVAdminContentReviewAdapterDelegate. Nobody else can swipe, and the loading row has no actions.
class QRVAdminContentReviewTableViewAdapter : public QKTableViewSelfSizingAdapter {
    Q_OBJECT
public:
    using QKTableViewSelfSizingAdapter::QKTableViewSelfSizingAdapter;

    static inline const QString kEnable = QStringLiteral("Enable");
    static inline const QString kReject = QStringLiteral("Reject");
    static inline const QString kDisable = QStringLiteral("Disable");

    bool canEditRow(platform::ui::TableView* tableView, const platform::ui::IndexPath& indexPath) override;
    QList<platform::ui::RowAction> editActionsForRow(platform::ui::TableView* tableView,
                                                     const platform::ui::IndexPath& indexPath) override;
};
