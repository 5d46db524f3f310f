#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The edition of the theory question bank. Its raw texts are part of stored settings keys, so they never
// change (the 600-question edition really is "back600").
class QRVQuestionBank {
  public:
    enum Value : int { bank450, bank600 };

    constexpr QRVQuestionBank(Value v) : m_value(v) {}

    static std::optional<QRVQuestionBank> fromRawValue(const QString& raw);
    QString rawValue() const;
    constexpr Value value() const { return m_value; }
    static const std::vector<QRVQuestionBank>& allCases();

    bool operator==(const QRVQuestionBank&) const = default;

  private:
    Value m_value;
};

inline size_t qHash(QRVQuestionBank bank, size_t seed = 0) noexcept {
    return qHash(static_cast<int>(bank.value()), seed);
}

template <> struct std::hash<QRVQuestionBank> {
    size_t operator()(QRVQuestionBank bank) const noexcept { return std::hash<int>()(bank.value()); }
};
