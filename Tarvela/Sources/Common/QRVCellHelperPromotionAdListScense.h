#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVPromotionAd;

// Items of the promotion carousel; a row without a promotion (null) is a placeholder tile. Records are shared
// with the screen's lists.
class QRVCellHelperPromotionAdListScense : public QRVCellHelperProtocol {
public:
    struct promotionAd {
        std::shared_ptr<QRVPromotionAd> value;
    };
    using Case = std::variant<promotionAd>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperPromotionAdListScense(promotionAd row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
