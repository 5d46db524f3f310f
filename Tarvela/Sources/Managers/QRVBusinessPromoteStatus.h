#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <functional>
#include <optional>

// A listing's promotion, stored as its raw value under "promoteStatus"; the program always writes normal.
class QRVBusinessPromoteStatus {
public:
    enum Value : int {
        normal = 1,
        promoted = 2,
    };

    constexpr QRVBusinessPromoteStatus(Value v) : m_value(v) {}

    // None for any number but 1 and 2.
    static std::optional<QRVBusinessPromoteStatus> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVBusinessPromoteStatus&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVBusinessPromoteStatus value, size_t seed = 0) noexcept {
    return qHash(value.rawValue(), seed);
}

template <> struct std::hash<QRVBusinessPromoteStatus> {
    size_t operator()(QRVBusinessPromoteStatus value) const noexcept {
        return std::hash<int>()(value.rawValue());
    }
};
