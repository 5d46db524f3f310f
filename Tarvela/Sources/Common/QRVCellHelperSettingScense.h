#pragma once

#include "Common/QRVCellHelperProtocol.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Data/QRVExamEvaluationMode.h"
#include "Data/QRVLicenseType.h"

#include <optional>
#include <variant>

// Rows of the licence settings screen; the About screen uses its small menu rows (closureItem).
class QRVCellHelperSettingScense : public QRVCellHelperProtocol {
public:
    // The licence class being learned; none when no class is chosen yet.
    struct license {
        std::optional<QRVLicenseType> value;
    };
    struct examEvaluationMode {
        QRVExamEvaluationMode value;
    };
    struct closureItem {
        QKClosureSmallItemTableViewCell::CellType value;
    };
    struct settingTheme {};
    struct settingHapticFeedback {};
    using Case = std::variant<license, examEvaluationMode, closureItem, settingTheme, settingHapticFeedback>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperSettingScense(license row) : m_case(row) {}
    QRVCellHelperSettingScense(examEvaluationMode row) : m_case(row) {}
    QRVCellHelperSettingScense(closureItem row) : m_case(row) {}
    QRVCellHelperSettingScense(settingTheme row) : m_case(row) {}
    QRVCellHelperSettingScense(settingHapticFeedback row) : m_case(row) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
