#pragma once

#include "Platform/Cloud/CloudError.h"

#include <QString>

#include <optional>

// What a failed call to the hosted services means to the person who made it, so that every screen tells it
// the same way: the service refused what was sent (a retry changes nothing: the person must change it), the
// person sent too much in a short time (a retry after the wait the service gave will do), the device has no
// room left to store it, or the service could not be reached (a retry may do).
class QRVCloudFailure {
public:
    enum class Kind { refused, tooMany, storageFull, unreachable };

    static Kind of(const std::optional<platform::cloud::CloudError>& error);
    // What the person is told: the screen's own words for a refusal and for a service out of reach; the
    // wait for too many calls and the device's storage for a full disk are told alike on every screen.
    static QString message(const std::optional<platform::cloud::CloudError>& error, const QString& refused,
                           const QString& unreachable);
    // "... sau 7 phút." for a wait of 6 minutes 5 seconds: the minutes started count whole.
    static QString tooManyMessage(const std::optional<platform::cloud::CloudError>& error);

    static inline const QString kStorageFullMessage =
        QStringLiteral("Bộ nhớ của thiết bị đã đầy nên chưa lưu được. Vui lòng giải phóng bớt dung lượng "
                       "rồi thử lại.");
    static inline const QString kTooManyMessage =
        QStringLiteral("Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau %1 phút.");
    // The service gave no wait.
    static inline const QString kTooManyWithoutWaitMessage =
        QStringLiteral("Bạn đã gửi quá nhiều trong thời gian ngắn. Vui lòng thử lại sau ít phút.");
};
