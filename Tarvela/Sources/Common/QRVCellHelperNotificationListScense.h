#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVNotification;

// Rows of the in-app notification list. Records are shared with the screen's list.
class QRVCellHelperNotificationListScense : public QRVCellHelperProtocol {
public:
    struct notification {
        std::shared_ptr<QRVNotification> value;
    };
    // The read failed; a tap tries again.
    struct loadFailed {};
    using Case = std::variant<notification, loadFailed>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperNotificationListScense(notification row) : m_case(std::move(row)) {}
    QRVCellHelperNotificationListScense(loadFailed row) : m_case(row) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
