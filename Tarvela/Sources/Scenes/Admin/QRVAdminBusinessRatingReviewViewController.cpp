/*
 * Fills in the generic moderation list with reviews. Pages are read through getAllReviews, and
 * status changes are written through updateReviewPublishStatus. The base template drives paging
 * and the status actions and calls these hooks. Rows are held as std::any, so rowFor, recordOfRow
 * and cellForRecordRow must agree on the review row type of QRVCellHelperBusinessDetail.
 */
#include "Scenes/Admin/QRVAdminBusinessRatingReviewViewController.h"

#include "Common/QRVCellHelperBusinessDetail.h"
#include "Managers/QRVReview.h"
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessReviewItemTableViewCell.h"

using Row = QRVCellHelperBusinessDetail;

QRVAdminBusinessRatingReviewViewController::QRVAdminBusinessRatingReviewViewController()
    : QRVAdminContentReviewViewController(kPageLimit, kTitle) {}

QRVAdminBusinessRatingReviewViewController::~QRVAdminBusinessRatingReviewViewController() = default;

void QRVAdminBusinessRatingReviewViewController::setUpUIOnViewDidLoad() {
    // The reviews sit on cards of their own.
    tableView->setShowsSeparators(false);
}

void QRVAdminBusinessRatingReviewViewController::readPage(const QRVCloudRecordProtocol* after, int limit,
                                                          PageCompletion completion) {
    QRVDataProviderManager::getAllReviews(after, limit, std::move(completion));
}

void QRVAdminBusinessRatingReviewViewController::writeStatus(const std::shared_ptr<QRVReview>& record,
                                                             WriteCompletion completion) {
    QRVDataProviderManager::updateReviewPublishStatus(record, std::move(completion));
}

std::any QRVAdminBusinessRatingReviewViewController::rowFor(std::size_t index) {
    // index must lie within reviewList; each row wraps the shared pointer of one review.
    return Row(Row::review{reviewList()[index]});
}

std::shared_ptr<QRVReview> QRVAdminBusinessRatingReviewViewController::recordOfRow(const std::any& value) {
    // A value of another type, or a detail helper row that is not a review, gives null. Callers
    // take null to mean "not a review row".
    const auto* row = std::any_cast<Row>(&value);
    const auto* review = row ? row->as<Row::review>() : nullptr;
    return review ? review->value : nullptr;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVAdminBusinessRatingReviewViewController::cellForRecordRow(platform::ui::TableView* table,
                                                             const std::any& value) {
    const std::shared_ptr<QRVReview> review = recordOfRow(value);
    // Any value that is not a review row gets no cell.
    if (!review)
        return nullptr;
    auto cell = QKTableViewCell::newCell<QRVBusinessReviewItemTableViewCell>(table);
    // The status dot is switched on so the moderator sees each review's state. The review is
    // assigned before reloadCellContent so the reload draws that review.
    cell->contentStatusIndicatorView->show();
    cell->review = review;
    cell->reloadCellContent();
    return cell;
}

void QRVAdminBusinessRatingReviewViewController::didSelectRecord(const std::shared_ptr<QRVReview>& record) {
    // A review without a businessID has no listing to open, so the tap does nothing.
    if (!record->businessID)
        return;
    // The listing is fetched again by its ID. The QPointer drops the reply if the screen is gone,
    // and a failed or empty fetch opens nothing.
    QRVDataProviderManager::getBusiness(
        *record->businessID, [screen = QPointer(this)](bool success, std::shared_ptr<QRVBusiness> business) {
            if (screen && success && business)
                QRVAdminBusinessReviewViewController::showBusinessDetail(business, screen);
        });
}
