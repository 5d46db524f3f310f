#pragma once

#include <QDateTime>
#include <QtGlobal>

#include <compare>

namespace platform::cloud {

// A point in time as the document database keeps it: microseconds since the Unix epoch, UTC.
class Timestamp {
public:
    constexpr Timestamp() = default;
    static constexpr Timestamp fromMicroseconds(qint64 microseconds) { return Timestamp(microseconds); }
    static Timestamp fromDateTime(const QDateTime& dateTime);
    static Timestamp now();

    constexpr qint64 microseconds() const { return m_microseconds; }
    QDateTime toDateTime() const; // UTC, millisecond precision

    constexpr auto operator<=>(const Timestamp&) const = default;

private:
    constexpr explicit Timestamp(qint64 microseconds) : m_microseconds(microseconds) {}
    qint64 m_microseconds = 0;
};

} // namespace platform::cloud
