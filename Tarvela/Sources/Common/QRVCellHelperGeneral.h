#pragma once

#include "Common/QRVCellHelperProtocol.h"
#include "CustomUI/Cell/QKClosureBigItemTableViewCellType.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <variant>

class QRVPromotionAd;

// Rows shared by many screens, matched after the screen's own row type. Records are shared with the
// screen's lists.
class QRVCellHelperGeneral : public QRVCellHelperProtocol {
public:
    // An empty spacer exactly this many points high (0 is a row of no height).
    struct blankSpace {
        qreal value = 0;
    };
    // A large menu row, 80 points high.
    struct closureBigItem {
        QKClosureBigItemTableViewCellType value;
    };
    // One house-promotion banner.
    struct promotionAdItem {
        std::shared_ptr<QRVPromotionAd> value;
    };
    // The load-more spinner of a paged list, 60 points high.
    struct indicatorLoading {};
    // The paged promotion carousel.
    struct promotionAdHeaderCollection {};
    // A list's read failed, for this reason (empty: none given); a tap reads again.
    struct loadFailed {
        QString reason;
    };
    using Case = std::variant<blankSpace, closureBigItem, promotionAdItem, indicatorLoading,
                              promotionAdHeaderCollection, loadFailed>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperGeneral(blankSpace row) : m_case(row) {}
    QRVCellHelperGeneral(closureBigItem row) : m_case(row) {}
    QRVCellHelperGeneral(promotionAdItem row) : m_case(std::move(row)) {}
    QRVCellHelperGeneral(indicatorLoading row) : m_case(row) {}
    QRVCellHelperGeneral(promotionAdHeaderCollection row) : m_case(row) {}
    QRVCellHelperGeneral(loadFailed row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
