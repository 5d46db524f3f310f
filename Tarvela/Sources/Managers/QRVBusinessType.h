#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <functional>
#include <optional>

// What a listing of the directory is: a driving teacher or a driving school, stored as its raw value under
// "type".
class QRVBusinessType {
public:
    enum Value : int {
        teacher = 1,
        school = 2,
    };

    constexpr QRVBusinessType(Value v) : m_value(v) {}

    // None for any number but 1 and 2.
    static std::optional<QRVBusinessType> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVBusinessType&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVBusinessType value, size_t seed = 0) noexcept {
    return qHash(value.rawValue(), seed);
}

template <> struct std::hash<QRVBusinessType> {
    size_t operator()(QRVBusinessType value) const noexcept { return std::hash<int>()(value.rawValue()); }
};
