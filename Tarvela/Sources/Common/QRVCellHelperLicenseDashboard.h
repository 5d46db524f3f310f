#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVLearningDashboardAble;
class QRVLearningSummaryDashboardItem;

// Rows of the learning dashboard. Items are shared with the screen, which keeps them.
class QRVCellHelperLicenseDashboard : public QRVCellHelperProtocol {
public:
    struct practiceSummary {
        std::shared_ptr<QRVLearningSummaryDashboardItem> value;
    };
    struct dashboardItem {
        std::shared_ptr<QRVLearningDashboardAble> value;
    };
    struct specialQuestion {
        std::shared_ptr<QRVLearningDashboardAble> value;
    };
    struct hotTools {};
    struct dottedLine {};
    using Case = std::variant<practiceSummary, dashboardItem, specialQuestion, hotTools, dottedLine>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperLicenseDashboard(practiceSummary row) : m_case(std::move(row)) {}
    QRVCellHelperLicenseDashboard(dashboardItem row) : m_case(std::move(row)) {}
    QRVCellHelperLicenseDashboard(specialQuestion row) : m_case(std::move(row)) {}
    QRVCellHelperLicenseDashboard(hotTools row) : m_case(row) {}
    QRVCellHelperLicenseDashboard(dottedLine row) : m_case(row) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
