#include "Managers/QRVCloudFailure.h"

QRVCloudFailure::Kind QRVCloudFailure::of(const std::optional<platform::cloud::CloudError>& error) {
    using Code = platform::cloud::CloudError::Code;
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
    case Code::StorageFull:
        return Kind::storageFull;
    case Code::ResourceExhausted:
    case Code::Unavailable:
    case Code::Internal:
        break;
    }
    return Kind::unreachable;
}

QString QRVCloudFailure::message(const std::optional<platform::cloud::CloudError>& error,
                                 const QString& refused, const QString& unreachable) {
    switch (of(error)) {
    case Kind::refused:
        return refused;
    case Kind::storageFull:
        return kStorageFullMessage;
    case Kind::unreachable:
        break;
    }
    return unreachable;
}
