/*
 * A row of the administrators' menu that holds only one of seven cases. Equality and std::hash
 * both look only at that case, so two rows with the same case are the same key in hashed
 * containers.
 */
#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <cstddef>
#include <functional>

// Rows of the administrators' master menu. The only descriptor compared and hashed, by case.
class QRVCellHelperAdmin : public QRVCellHelperProtocol {
public:
    enum class Case {
        fcmToken,
        pushNotiToken,
        commenReview,
        feedbackReview,
        businessReview,
        businessRatingReview,
        promotionAdReview,
    };

    QRVCellHelperAdmin(Case row) : m_case(row) {}

    Case rowCase() const { return m_case; }
    bool operator==(const QRVCellHelperAdmin& other) const { return m_case == other.m_case; }

private:
    Case m_case;
};

template <> struct std::hash<QRVCellHelperAdmin> {
    std::size_t operator()(const QRVCellHelperAdmin& row) const noexcept {
        // Hashes the case alone, which keeps it consistent with operator==.
        return std::hash<QRVCellHelperAdmin::Case>()(row.rowCase());
    }
};
