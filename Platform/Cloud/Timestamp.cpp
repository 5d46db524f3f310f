#include "Platform/Cloud/Timestamp.h"

#include <chrono>

namespace platform::cloud {

Timestamp Timestamp::fromDateTime(const QDateTime& dateTime) {
    return Timestamp(dateTime.toMSecsSinceEpoch() * 1000);
}

Timestamp Timestamp::now() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return Timestamp(std::chrono::duration_cast<std::chrono::microseconds>(sinceEpoch).count());
}

QDateTime Timestamp::toDateTime() const {
    // Floor division, so that times before 1970 round towards the past like the others.
    qint64 ms = m_microseconds / 1000;
    if (m_microseconds % 1000 < 0)
        --ms;
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

} // namespace platform::cloud
