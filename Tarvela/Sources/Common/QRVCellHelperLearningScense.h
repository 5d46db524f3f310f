#pragma once

#include "Common/QRVCellHelperProtocol.h"

#include <memory>
#include <variant>

class QRVQuestion;
class QRVSign;

// Rows of the question detail and of the exam result list. Records are shared with the screen's lists.
class QRVCellHelperLearningScense : public QRVCellHelperProtocol {
public:
    struct question {
        std::shared_ptr<QRVQuestion> value;
    };
    struct questionExplanation {
        std::shared_ptr<QRVQuestion> value;
    };
    struct signReference {
        std::shared_ptr<QRVSign> value;
    };
    struct signReferenceTitle {};
    using Case = std::variant<question, questionExplanation, signReference, signReferenceTitle>;

    // Every case converts to a row; store the row, not the bare case, in a table's values.
    QRVCellHelperLearningScense(question row) : m_case(std::move(row)) {}
    QRVCellHelperLearningScense(questionExplanation row) : m_case(std::move(row)) {}
    QRVCellHelperLearningScense(signReference row) : m_case(std::move(row)) {}
    QRVCellHelperLearningScense(signReferenceTitle row) : m_case(std::move(row)) {}

    const Case& rowCase() const { return m_case; }
    // The case with its payload, or null when the row is another case.
    template <typename T> const T* as() const { return std::get_if<T>(&m_case); }
    template <typename T> bool is() const { return std::holds_alternative<T>(m_case); }

private:
    Case m_case;
};
