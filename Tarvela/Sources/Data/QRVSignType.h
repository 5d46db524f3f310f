#pragma once

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

// The group of a traffic sign; the raw value is the signType stored on a sign.
class QRVSignType {
  public:
    enum Value : int {
        cam = 1,
        nguyHiem = 2,
        hieuLenh = 3,
        chiDan = 4,
        phu = 5,
        vachKeDuong = 6,
        duongCaoToc = 7,
    };

    constexpr QRVSignType(Value v) : m_value(v) {}

    static std::optional<QRVSignType> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }
    // The seven groups in order: the tabs of the sign browser.
    static const std::vector<QRVSignType>& allCases();

    // The group's tab title (shown upper-cased by the sign browser).
    QString title() const;

    bool operator==(const QRVSignType&) const = default;

  private:
    Value m_value;
};

inline size_t qHash(QRVSignType type, size_t seed = 0) noexcept {
    return qHash(type.rawValue(), seed);
}

template <> struct std::hash<QRVSignType> {
    size_t operator()(QRVSignType type) const noexcept { return std::hash<int>()(type.rawValue()); }
};
