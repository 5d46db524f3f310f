/*
 * Factory functions for the common failures: three carry fixed descriptions and the others take
 * the caller's. Only invalidField sets the field, and only resourceExhausted sets the retry delay.
 */
#include "Platform/Cloud/CloudError.h"

namespace platform::cloud {

CloudError CloudError::permissionDenied() {
    return {Code::PermissionDenied, QStringLiteral("Missing or insufficient permissions.")};
}

CloudError CloudError::unavailable() {
    return {Code::Unavailable,
            QStringLiteral("The service is currently unavailable. The client is offline.")};
}

CloudError CloudError::internal() {
    return {Code::Internal, QStringLiteral("An internal error occurred.")};
}

CloudError CloudError::invalidArgument(const QString& description) {
    return {Code::InvalidArgument, description};
}

CloudError CloudError::invalidField(const QString& field, const QString& description) {
    // The code stays InvalidArgument, so a caller that switches on code() treats this like any
    // other invalid argument and must read field() to learn which field was refused.
    CloudError error(Code::InvalidArgument, description);
    error.m_field = field;
    return error;
}

CloudError CloudError::resourceExhausted(const QString& description, double retryAfterSeconds) {
    CloudError error(Code::ResourceExhausted, description);
    error.m_retryAfterSeconds = retryAfterSeconds;
    return error;
}

CloudError CloudError::notFound(const QString& description) {
    return {Code::NotFound, description};
}

CloudError CloudError::storageFull(const QString& description) {
    return {Code::StorageFull, description};
}

} // namespace platform::cloud
