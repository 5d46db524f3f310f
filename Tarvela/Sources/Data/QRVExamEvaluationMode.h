#pragma once

#include <QHashFunctions>

#include <functional>
#include <optional>
#include <vector>

// When an exam judges answers; the raw value is kept in the settings store.
class QRVExamEvaluationMode {
  public:
    enum Value : int {
        instantChooseAnswer = 1, // each answer is judged and shown as soon as it is picked
        afterSubmitExam = 2,     // answers are judged when the exam is submitted or the time runs out
    };

    constexpr QRVExamEvaluationMode(Value v) : m_value(v) {}

    static std::optional<QRVExamEvaluationMode> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }
    static const std::vector<QRVExamEvaluationMode>& allCases();

    bool operator==(const QRVExamEvaluationMode&) const = default;

  private:
    Value m_value;
};

inline size_t qHash(QRVExamEvaluationMode mode, size_t seed = 0) noexcept {
    return qHash(mode.rawValue(), seed);
}

template <> struct std::hash<QRVExamEvaluationMode> {
    size_t operator()(QRVExamEvaluationMode mode) const noexcept { return std::hash<int>()(mode.rawValue()); }
};
