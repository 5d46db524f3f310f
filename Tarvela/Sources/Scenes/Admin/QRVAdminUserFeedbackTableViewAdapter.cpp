/*
 * Lets an administrator swipe-delete feedback rows. Both overrides fetch the row's value from the
 * delegate screen and unwrap it as a feedback. commitDelete passes that feedback to the screen,
 * which performs the deletion and updates the list.
 */
#include "Scenes/Admin/QRVAdminUserFeedbackTableViewAdapter.h"

#include "Common/QRVCellHelperAdminUserFeedbackListScene.h"
#include "Managers/QRVUser.h"
#include "Scenes/Admin/QRVAdminUserFeedbackAdapterDelegate.h"

using platform::ui::IndexPath;
using platform::ui::TableView;
using Row = QRVCellHelperAdminUserFeedbackListScene;

namespace {

// Returns null when there is no screen, the index gives an empty value, or the row is of another
// kind, such as the failed-read row.
std::shared_ptr<QRVUserFeedback> feedbackAt(QKTableViewAdapterDelegate* screen, const IndexPath& indexPath) {
    if (!screen)
        return nullptr;
    const std::any value = screen->qk_tableViewDataAt(indexPath);
    const Row* row = std::any_cast<Row>(&value);
    const Row::userFeedback* item = row ? row->as<Row::userFeedback>() : nullptr;
    return item ? item->value : nullptr;
}

} // namespace

bool QRVAdminUserFeedbackTableViewAdapter::canEditRow(TableView*, const IndexPath& indexPath) {
    // So the failed-read row and out-of-range rows are never swipeable.
    return QRVUser::isAdministrator(QRVUser::currentUser()) && feedbackAt(delegate(), indexPath) != nullptr;
}

void QRVAdminUserFeedbackTableViewAdapter::commitDelete(TableView*, const IndexPath& indexPath) {
    // The delegate must also implement the feedback delegate interface; otherwise the delete is
    // ignored.
    auto* screen = dynamic_cast<QRVAdminUserFeedbackAdapterDelegate*>(delegate());
    if (!screen)
        return;
    if (std::shared_ptr<QRVUserFeedback> feedback = feedbackAt(delegate(), indexPath))
        screen->deleteFeedback(feedback, indexPath);
}
