/*
 * Picks the failed row out of a list's table values and builds the cell that shows its reason.
 */
#include "Scenes/Admin/QRVAdminFailedRow.h"

#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"
#include "QKKit/Base/QKTableViewCell.h"

std::optional<QRVAdminFailedRow::Row> QRVAdminFailedRow::of(const std::any& value) {
    const auto* general = std::any_cast<QRVCellHelperGeneral>(&value);
    // A value that is not a QRVCellHelperGeneral, or one for which as<Row>() gives null, is not a
    // failed row.
    const Row* failed = general ? general->as<Row>() : nullptr;
    if (!failed)
        return std::nullopt;
    return *failed;
}

std::unique_ptr<platform::ui::TableViewCell> QRVAdminFailedRow::cell(platform::ui::TableView* table,
                                                                     const Row& row) {
    auto cell = QKTableViewCell::newCell<QRVLoadFailedTableViewCell>(table);
    cell->setReason(row.reason);
    return cell;
}
