#pragma once

#include "Common/QRVCellHelperProtocol.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingItemPosition.h"

#include <QString>

#include <memory>
#include <variant>

class QRVBusiness;

// Rows of the directory's listing (and the title and message rows the detail screen borrows). Records are
// shared with the screen's lists.
class QRVCellHelperBusinessListing : public QRVCellHelperProtocol {
public:
    struct business {
        std::shared_ptr<QRVBusiness> value;
        QRVBusinessListingItemPosition position;
    };
    struct sectionTitle {
        QString value;
    };
    // A message in place of rows that are not there.
    struct empty {
        QString value;
    };
    // The division header as a row; the listing shows it as the table's header instead.
    struct adminDivisionPicker {};
    using Case = std::variant<business, sectionTitle, empty, adminDivisionPicker>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperBusinessListing(business row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessListing(sectionTitle row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessListing(empty row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessListing(adminDivisionPicker row) : m_case(row) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
