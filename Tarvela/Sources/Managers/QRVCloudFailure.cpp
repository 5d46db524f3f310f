/*
 * Sorts cloud errors into four kinds and turns a kind into a message for the user. The caller
 * supplies the refused and unreachable texts, and the rate-limit and storage texts come from the
 * class.
 */
#include "Managers/QRVCloudFailure.h"

#include <algorithm>
#include <cmath>

QRVCloudFailure::Kind QRVCloudFailure::of(const std::optional<platform::cloud::CloudError>& error) {
    using Code = platform::cloud::CloudError::Code;
    // No error at all is treated as the service being out of reach.
    if (!error)
        return Kind::unreachable;
    switch (error->code()) {
    case Code::InvalidArgument:
    case Code::PermissionDenied:
    case Code::AlreadyExists:
    case Code::NotFound:
    case Code::Unauthenticated:
    case Code::FailedPrecondition:
        return Kind::refused;
    case Code::ResourceExhausted:
        return Kind::tooMany;
    case Code::StorageFull:
        return Kind::storageFull;
    // Falls through to unreachable, the answer for any code not listed above.
    case Code::Unavailable:
    case Code::Internal:
        break;
    }
    return Kind::unreachable;
}

QString QRVCloudFailure::tooManyMessage(const std::optional<platform::cloud::CloudError>& error) {
    const std::optional<double> seconds = error ? error->retryAfterSeconds() : std::nullopt;
    if (!seconds || !std::isfinite(*seconds))
        return kTooManyWithoutWaitMessage;
    // Seconds are rounded up to whole minutes between 1 and 1440. Examples: 30 s gives 1, 61 s
    // gives 2, and 200000 s gives 1440.
    const double minutes = std::clamp(std::ceil(*seconds / 60.0), 1.0, 24.0 * 60.0);
    return kTooManyMessage.arg(qint64(minutes));
}

QString QRVCloudFailure::message(const std::optional<platform::cloud::CloudError>& error,
                                 const QString& refused, const QString& unreachable) {
    switch (of(error)) {
    case Kind::refused:
        return refused;
    case Kind::tooMany:
        return tooManyMessage(error);
    case Kind::storageFull:
        return kStorageFullMessage;
    case Kind::unreachable:
        break;
    }
    return unreachable;
}
