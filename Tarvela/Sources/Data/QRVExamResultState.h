/*
 * Declares the pass or fail outcome as a small value type. Its raw int is what is stored, compared
 * and hashed, so it can be a key of both Qt and standard hash containers.
 */
#pragma once

#include <QHashFunctions>

#include <functional>
#include <optional>
#include <vector>

// The outcome of an exam attempt, stored as the resultState of an exam result row.
class QRVExamResultState {
  public:
    // These numbers are what rows hold; changing them would misread results already saved.
    enum Value : int { failed = 1, passed = 2 };

    // Not explicit, so an enumerator such as passed converts to the type wherever one is expected.
    constexpr QRVExamResultState(Value v) : m_value(v) {}

    static std::optional<QRVExamResultState> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }
    static const std::vector<QRVExamResultState>& allCases();

    // Compares the single stored value, so two states are equal exactly when their raw values are.
    bool operator==(const QRVExamResultState&) const = default;

  private:
    Value m_value;
};

// Hashes the raw int, so equal states give equal hashes in QHash and QSet.
inline size_t qHash(QRVExamResultState state, size_t seed = 0) noexcept {
    return qHash(state.rawValue(), seed);
}

template <> struct std::hash<QRVExamResultState> {
    // The same raw int is hashed for std::unordered_map and std::unordered_set.
    size_t operator()(QRVExamResultState state) const noexcept { return std::hash<int>()(state.rawValue()); }
};
