#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <functional>
#include <optional>

// The publication status of a cloud record, stored as an integer under "publishStatus". Public queries
// ask for enable only.
class QRVContentEnableStatus {
public:
    enum Value : int {
        enable = 1,
        disable = 2,
        waitingForReview = 11,
        rejected = 12,
    };

    constexpr QRVContentEnableStatus(Value v) : m_value(v) {}

    // None for any integer but the four raw values.
    static std::optional<QRVContentEnableStatus> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVContentEnableStatus&) const = default;

private:
    Value m_value;
};

inline size_t qHash(QRVContentEnableStatus status, size_t seed = 0) noexcept {
    return qHash(status.rawValue(), seed);
}

template <> struct std::hash<QRVContentEnableStatus> {
    size_t operator()(QRVContentEnableStatus status) const noexcept {
        return std::hash<int>()(status.rawValue());
    }
};
