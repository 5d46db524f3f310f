#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVUserFeedback;

// Rows of the administrators' feedback list (its failed row is the general one). Records are shared with
// the screen's lists.
class QRVCellHelperAdminUserFeedbackListScene : public QRVCellHelperProtocol {
public:
    struct userFeedback {
        std::shared_ptr<QRVUserFeedback> value;
    };
    using Case = std::variant<userFeedback>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperAdminUserFeedbackListScene(userFeedback row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
