#pragma once

#include "Common/QRVCellHelperProtocol.h"
#include "Scenes/BusinessReview/BusinessDetail/Cells/QRVBusinessDetailContactInfoItemCellType.h"

#include <QString>

#include <memory>
#include <variant>

class QRVBusiness;
class QRVReview;

// Rows of a listing's detail screen. Records are shared with the screen.
class QRVCellHelperBusinessDetail : public QRVCellHelperProtocol {
public:
    struct profileBasic {
        std::shared_ptr<QRVBusiness> value;
    };
    struct ratingAvg {
        std::shared_ptr<QRVBusiness> value;
    };
    struct instruction {
        std::shared_ptr<QRVBusiness> value;
    };
    struct contactInfoItem {
        std::shared_ptr<QRVBusiness> value;
        QRVBusinessDetailContactInfoItemCellType cellType;
    };
    struct sectionHeaderTitle {
        QString value;
    };
    struct review {
        std::shared_ptr<QRVReview> value;
    };
    using Case =
        std::variant<profileBasic, ratingAvg, instruction, contactInfoItem, sectionHeaderTitle, review>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperBusinessDetail(profileBasic row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessDetail(ratingAvg row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessDetail(instruction row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessDetail(contactInfoItem row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessDetail(sectionHeaderTitle row) : m_case(std::move(row)) {}
    QRVCellHelperBusinessDetail(review row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
