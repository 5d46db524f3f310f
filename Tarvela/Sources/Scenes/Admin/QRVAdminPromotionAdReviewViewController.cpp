/*
 * Connects promotions to the generic content review screen. readPage and writeStatus send paging
 * and status writes to the data provider. rowFor wraps each listed promotion as a
 * QRVCellHelperGeneral promotionAdItem, and recordOfRow unwraps it again, so cellForRecordRow can
 * build a promotion cell from any row value.
 */
#include "Scenes/Admin/QRVAdminPromotionAdReviewViewController.h"

#include "Managers/QRVPromotionAd.h"
#include "Scenes/Admin/QRVAdminPromotionAdItemTableViewCell.h"

// The base class receives the page size of 20 and the screen title.
QRVAdminPromotionAdReviewViewController::QRVAdminPromotionAdReviewViewController()
    : QRVAdminContentReviewViewController(kPageLimit, kTitle) {
    // Set before the screen is shown, so that the navigation bar takes the same look as it appears.
    setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
}

QRVAdminPromotionAdReviewViewController::~QRVAdminPromotionAdReviewViewController() = default;

void QRVAdminPromotionAdReviewViewController::readPage(const QRVCloudRecordProtocol* after, int limit,
                                                       PageCompletion completion) {
    QRVDataProviderManager::getAllPromotionAds(after, limit, std::move(completion));
}

void QRVAdminPromotionAdReviewViewController::writeStatus(const std::shared_ptr<QRVPromotionAd>& record,
                                                          WriteCompletion completion) {
    QRVDataProviderManager::updatePromotionAdPublishStatus(record, std::move(completion));
}

std::any QRVAdminPromotionAdReviewViewController::rowFor(std::size_t index) {
    // The index is not range-checked here, so callers must pass one below promotionList().size().
    return QRVCellHelperGeneral(QRVCellHelperGeneral::promotionAdItem{promotionList()[index]});
}

std::shared_ptr<QRVPromotionAd> QRVAdminPromotionAdReviewViewController::recordOfRow(const std::any& value) {
    // The pointer form of any_cast yields null instead of throwing, so a row of another kind makes
    // this return nullptr.
    const auto* row = std::any_cast<QRVCellHelperGeneral>(&value);
    const auto* promotion = row ? row->as<QRVCellHelperGeneral::promotionAdItem>() : nullptr;
    return promotion ? promotion->value : nullptr;
}

std::unique_ptr<platform::ui::TableViewCell>
QRVAdminPromotionAdReviewViewController::cellForRecordRow(platform::ui::TableView* table,
                                                          const std::any& value) {
    const std::shared_ptr<QRVPromotionAd> promotion = recordOfRow(value);
    // Rows that hold no promotion get no cell from this method.
    if (!promotion)
        return nullptr;
    auto cell = QKTableViewCell::newCell<QRVAdminPromotionAdItemTableViewCell>(table);
    // Set before reloadCellContent, which does nothing while promotionAd is empty.
    cell->promotionAd = promotion;
    cell->reloadCellContent();
    return cell;
}
