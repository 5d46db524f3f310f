#pragma once

#include "Data/QRVQuestionBank.h"

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The licence class the learner studies for, with its exam rules. The raw value (1 to 10) is what every file
// and setting stores.
class QRVLicenseType {
  public:
    enum Value : int {
        motoA1 = 1,
        motoA2 = 2,
        motoA3 = 3,
        motoA4 = 4,
        otoB1 = 5,
        otoB2 = 6,
        otoC = 7,
        otoD = 8,
        otoE = 9,
        otoF = 10,
    };

    constexpr QRVLicenseType(Value v) : m_value(v) {}

    static std::optional<QRVLicenseType> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }
    // The ten classes, A1 first and F last.
    static const std::vector<QRVLicenseType>& allCases();

    QString shortName() const;
    QString licenseDescription() const;

    int examQuestionCount() const;
    int examDurationMinutes() const;
    int examDurationSeconds() const;
    // The pass mark: at least this many correct answers (and no critical question failed).
    int examMinimumCorrectCount() const;
    // The critical questions, in ascending order.
    const std::vector<qint64>& specialQuestionIDs() const;
    // The most-failed questions in the order the learning screen shows them; empty for bank450.
    static const std::vector<qint64>& mostFailedQuestionIDs(QRVQuestionBank bank, QRVLicenseType license);

    bool operator==(const QRVLicenseType&) const = default;

  private:
    Value m_value;
};

inline size_t qHash(QRVLicenseType license, size_t seed = 0) noexcept {
    return qHash(license.rawValue(), seed);
}

template <> struct std::hash<QRVLicenseType> {
    size_t operator()(QRVLicenseType license) const noexcept { return std::hash<int>()(license.rawValue()); }
};
