/*
 * Fills in the generic moderation list with directory listings. Pages come from getAllBusinesses
 * with its first argument left empty, and status writes go through updateBusinessPublishStatus.
 * Each row carries its listing and its place in the list (first, middle or end), which the cell
 * uses to style itself. showBusinessDetail is static so other screens can use it: the rating
 * review screen opens a review's listing through it.
 */
#include "Scenes/Admin/QRVAdminBusinessReviewViewController.h"

#include "Common/QRVCellHelperBusinessListing.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Managers/QRVBusiness.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemTableViewCell.h"

using Row = QRVCellHelperBusinessListing;

QRVAdminBusinessReviewViewController::QRVAdminBusinessReviewViewController()
    : QRVAdminContentReviewViewController(kPageLimit, kTitle) {}

QRVAdminBusinessReviewViewController::~QRVAdminBusinessReviewViewController() = default;

void QRVAdminBusinessReviewViewController::setUpUIOnViewDidLoad() {
    // The rows draw their own lines.
    tableView->setShowsSeparators(false);
}

void QRVAdminBusinessReviewViewController::rejectContent(const platform::ui::IndexPath& indexPath) {
    // Rejecting a listing writes the rejected status for the listing at that row through
    // changeStatus.
    changeStatus(indexPath, QRVContentEnableStatus::rejected);
}

void QRVAdminBusinessReviewViewController::showBusinessDetail(const std::shared_ptr<QRVBusiness>& business,
                                                              platform::ui::ViewController* from) {
    // The detail screen comes from the business storyboard. If it cannot be instantiated or no
    // listing is given, nothing is shown.
    auto detail = QKViewController::qk_instantiateFrom<QRVBusinessDetailViewController>(
        QRVStoryboard(QRVStoryboard::business));
    if (!detail || !business)
        return;
    detail->business = business;
    // The tab bar is hidden while the detail screen is on the stack.
    detail->setHidesBottomBarWhenPushed(true);
    // It is presented navigation-embedded from the given screen, so it is pushed on that screen's
    // navigation stack.
    QRVGUIManager::showViewController(std::move(detail),
                                      std::make_shared<QRVPresentingConfiguration>(
                                          QKCommonPresentingSource::navigationEmbedded, from, std::nullopt));
}

void QRVAdminBusinessReviewViewController::readPage(const QRVCloudRecordProtocol* after, int limit,
                                                    PageCompletion completion) {
    QRVDataProviderManager::getAllBusinesses(std::nullopt, after, limit, std::move(completion));
}

void QRVAdminBusinessReviewViewController::writeStatus(const std::shared_ptr<QRVBusiness>& record,
                                                       WriteCompletion completion) {
    QRVDataProviderManager::updateBusinessPublishStatus(record, std::move(completion));
}

std::any QRVAdminBusinessReviewViewController::rowFor(std::size_t index) {
    // Example: with three listings, index 0 is first, 1 is middle and 2 is end. With a single
    // listing, index 0 is first, because the first test wins over the end test.
    QRVBusinessListingItemPosition position = QRVBusinessListingItemPosition::middle;
    if (index == 0)
        position = QRVBusinessListingItemPosition::first;
    else if (index + 1 == businessList().size())
        position = QRVBusinessListingItemPosition::end;
    return Row(Row::business{businessList()[index], position});
}

std::shared_ptr<QRVBusiness> QRVAdminBusinessReviewViewController::recordOfRow(const std::any& value) {
    const auto* row = std::any_cast<Row>(&value);
    const auto* listing = row ? row->as<Row::business>() : nullptr;
    return listing ? listing->value : nullptr;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVAdminBusinessReviewViewController::cellForRecordRow(platform::ui::TableView* table,
                                                       const std::any& value) {
    // The position is needed here as well as the listing, so this method reads the row itself
    // rather than going through recordOfRow.
    const auto* row = std::any_cast<Row>(&value);
    const auto* listing = row ? row->as<Row::business>() : nullptr;
    if (!listing)
        return nullptr;
    auto cell = QKTableViewCell::newCell<QRVBusinessListingItemTableViewCell>(table);
    // Admin mode and the status dot are set, and the listing is assigned, before the content
    // reload so the reload draws this listing in its moderation form.
    cell->isAdminReview = true;
    cell->contentStatusIndicatorView->show();
    cell->business = listing->value;
    cell->reloadCellContent();
    // The position worked out in rowFor is stored on the cell, then applied by applyItemPosition
    // after the content has been loaded.
    cell->itemPosition = listing->position;
    cell->applyItemPosition();
    return cell;
}

void QRVAdminBusinessReviewViewController::didSelectRecord(const std::shared_ptr<QRVBusiness>& record) {
    showBusinessDetail(record, this);
}
