#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVTip;
class QRVTipTheory;

// Rows of the tip-theory list. Records are shared with the screen's lists.
class QRVCellHelperTipScene : public QRVCellHelperProtocol {
public:
    struct tip {
        std::shared_ptr<QRVTip> value;
    };
    struct tipTheory {
        std::shared_ptr<QRVTipTheory> value;
    };
    using Case = std::variant<tip, tipTheory>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperTipScene(tip row) : m_case(std::move(row)) {}
    QRVCellHelperTipScene(tipTheory row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
