/*
 * Decides which rows of a moderation list an administrator may swipe, and builds the three row
 * actions that carry a tap back to the screen. canEditRow asks the adapter's delegate for the
 * row's table value and allows the swipe only for an administrator on a row that holds a record.
 * editActionsForRow returns Enable, Reject and Disable. Each action finds the delegate again when
 * tapped and calls the matching QRVAdminContentReviewAdapterDelegate method with the tapped row.
 */
#include "Scenes/Admin/QRVAdminContentReviewTableViewAdapter.h"

#include "Common/QRVCellHelperGeneral.h"
#include "Managers/QRVUser.h"
#include "Scenes/Admin/QRVAdminContentReviewAdapterDelegate.h"

#include <QPointer>

using platform::ui::Color;
using platform::ui::IndexPath;
using platform::ui::RowAction;
using platform::ui::SystemColor;
using platform::ui::TableView;

namespace {

// The loading and failed rows (or a row the screen no longer has) hold no record to act on.
bool holdsRecord(const std::any& value) {
    // An empty value means the screen had nothing at that index, so there is no record to act on.
    if (!value.has_value())
        return false;
    // A value that is not a QRVCellHelperGeneral counts as a record row. A QRVCellHelperGeneral
    // counts too, unless it is the loading or failed case.
    const auto* general = std::any_cast<QRVCellHelperGeneral>(&value);
    return !general || !(general->is<QRVCellHelperGeneral::indicatorLoading>() ||
                         general->is<QRVCellHelperGeneral::loadFailed>());
}

} // namespace

bool QRVAdminContentReviewTableViewAdapter::canEditRow(TableView*, const IndexPath& indexPath) {
    // With no delegate, no row can be swiped.
    QKTableViewAdapterDelegate* screen = delegate();
    return screen && QRVUser::isAdministrator(QRVUser::currentUser()) &&
           holdsRecord(screen->qk_tableViewDataAt(indexPath));
}

// The row index is not used here, because each action is given the row only when it is tapped.
QList<RowAction> QRVAdminContentReviewTableViewAdapter::editActionsForRow(TableView*, const IndexPath&) {
    using Operation = void (QRVAdminContentReviewAdapterDelegate::*)(const IndexPath&);
    // The QPointer lets the tap handler see that the adapter was destroyed, instead of calling
    // through a dangling pointer.
    QPointer<QRVAdminContentReviewTableViewAdapter> adapter(this);
    const auto action = [adapter](const QString& title, Color colour, Operation operation) {
        return RowAction{RowAction::Style::Normal, title, colour, [adapter, operation](const IndexPath& row) {
                             // The delegate is asked again at the tap: the screen may be gone by then.
                             auto* screen = adapter ? dynamic_cast<QRVAdminContentReviewAdapterDelegate*>(
                                                          adapter->delegate())
                                                    : nullptr;
                             if (screen)
                                 (screen->*operation)(row);
                         }};
    };
    // The actions appear in this order: Enable in green, Reject in orange, Disable in red.
    return {action(kEnable, Color::system(SystemColor::SystemGreen),
                   &QRVAdminContentReviewAdapterDelegate::enableContent),
            action(kReject, Color::system(SystemColor::SystemOrange),
                   &QRVAdminContentReviewAdapterDelegate::rejectContent),
            action(kDisable, Color::system(SystemColor::SystemRed),
                   &QRVAdminContentReviewAdapterDelegate::disableContent)};
}
