#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <variant>

// Rows of the offer article: its banner picture, then its HTML body.
class QRVCellHelperOfferDetailScense : public QRVCellHelperProtocol {
public:
    struct banner {
        std::optional<QUrl> value;
    };
    struct contentHTML {
        std::optional<QString> value;
    };
    using Case = std::variant<banner, contentHTML>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperOfferDetailScense(banner row) : m_case(std::move(row)) {}
    QRVCellHelperOfferDetailScense(contentHTML row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
