#pragma once

#include "Platform/Cloud/CloudError.h"

#include <QString>

#include <optional>

// What a failed call to the hosted services means to the person who made it, so that every screen tells it
// the same way: the service refused what was sent (a retry changes nothing: the person must change it), the
// device has no room left to store it, or the service could not be reached (a retry may do).
class QRVCloudFailure {
public:
    enum class Kind { refused, storageFull, unreachable };

    static Kind of(const std::optional<platform::cloud::CloudError>& error);
    // What the person is told: the screen's own words for a refusal and for a service out of reach, the
    // device's storage for a full disk.
    static QString message(const std::optional<platform::cloud::CloudError>& error, const QString& refused,
                           const QString& unreachable);

    static inline const QString kStorageFullMessage =
        QStringLiteral("Bộ nhớ của thiết bị đã đầy nên chưa lưu được. Vui lòng giải phóng bớt dung lượng "
                       "rồi thử lại.");
};
