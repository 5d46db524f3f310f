#pragma once

#include "Common/QRVCellHelperGeneral.h"

#include <any>
#include <memory>
#include <optional>

namespace platform::ui {
class TableView;
class TableViewCell;
} // namespace platform::ui

// The row a moderation list shows in place of its content when its read failed: the reason, and a tap reads
// again. The lists keep it among their table values as a QRVCellHelperGeneral.
class QRVAdminFailedRow {
public:
    using Row = QRVCellHelperGeneral::loadFailed;

    // The failed row a table value holds, copied out of it (the value is often a temporary); none for any
    // other row.
    static std::optional<Row> of(const std::any& value);
    // The cell that shows it.
    static std::unique_ptr<platform::ui::TableViewCell> cell(platform::ui::TableView* table, const Row& row);
};
