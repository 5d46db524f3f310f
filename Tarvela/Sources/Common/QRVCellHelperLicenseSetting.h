#pragma once

#include "Common/QRVCellHelperProtocol.h"
#include "Data/QRVLicenseType.h"

#include <variant>

// Rows of the licence picker, one per licence class.
class QRVCellHelperLicenseSetting : public QRVCellHelperProtocol {
public:
    struct license {
        QRVLicenseType value;
    };
    using Case = std::variant<license>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperLicenseSetting(license row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
