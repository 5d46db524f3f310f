#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVComment;
class QRVQuestion;

// Rows of the comment screen. Records are shared with the screen's lists.
class QRVCellHelperQuestionCommentScense : public QRVCellHelperProtocol {
public:
    struct headerQuestion {
        std::shared_ptr<QRVQuestion> value;
    };
    struct comment {
        std::shared_ptr<QRVComment> value;
    };
    struct commentSectionHeader {};
    struct commentEmtpy {};
    // A page that did not load: tapping the row asks for it again.
    struct commentLoadFailed {};
    using Case = std::variant<headerQuestion, comment, commentSectionHeader, commentEmtpy, commentLoadFailed>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperQuestionCommentScense(headerQuestion row) : m_case(std::move(row)) {}
    QRVCellHelperQuestionCommentScense(comment row) : m_case(std::move(row)) {}
    QRVCellHelperQuestionCommentScense(commentSectionHeader row) : m_case(row) {}
    QRVCellHelperQuestionCommentScense(commentEmtpy row) : m_case(row) {}
    QRVCellHelperQuestionCommentScense(commentLoadFailed row) : m_case(row) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
