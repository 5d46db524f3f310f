#pragma once

#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestionBank.h"

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The topic of a theory question (1 to 7, stored on the question), and 99 for the group of critical
// questions, which is picked by identifier lists rather than by a stored topic.
class QRVQuestionType {
  public:
    enum Value : int {
        khaiNiemQuyTac = 1,
        nghiepVuVanTai = 2,
        vanHoaDaoDuc = 3,
        kyThuatLaiXe = 4,
        cauTaoSuaChua = 5,
        bienBao = 6,
        saHinh = 7,
        specialQuestion = 99,
    };

    constexpr QRVQuestionType(Value v) : m_value(v) {}

    static std::optional<QRVQuestionType> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }
    static const std::vector<QRVQuestionType>& allCases();

    QString title() const;

    // The topics offered to a licence class, in the order the learning dashboard lists them; never
    // specialQuestion.
    static std::vector<QRVQuestionType> availableTypes(QRVQuestionBank bank, QRVLicenseType license);

    bool operator==(const QRVQuestionType&) const = default;

  private:
    Value m_value;
};

inline size_t qHash(QRVQuestionType type, size_t seed = 0) noexcept {
    return qHash(type.rawValue(), seed);
}

template <> struct std::hash<QRVQuestionType> {
    size_t operator()(QRVQuestionType type) const noexcept { return std::hash<int>()(type.rawValue()); }
};
