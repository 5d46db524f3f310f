#pragma once

#include <QString>

#include <optional>

namespace platform::cloud {

// A failure answered by a hosted-service stand-in, with the description the service gives.
class CloudError {
public:
    enum class Code {
        InvalidArgument,
        NotFound,
        AlreadyExists,
        PermissionDenied,
        Unauthenticated,
        ResourceExhausted,
        Unavailable,
        Internal,
        // The service's data lives on this device, and the device's disk has no room for the write: no
        // network and no retry mends that, only room made on the disk.
        StorageFull,
        // The call asks for what the service is not set up to answer (a query no declared index serves).
        FailedPrecondition,
    };

    CloudError(Code code, QString localizedDescription)
        : m_code(code), m_description(std::move(localizedDescription)) {}

    Code code() const { return m_code; }
    const QString& localizedDescription() const { return m_description; }
    // The stored field a refusal is about, when it is about one (the description names it too).
    const std::optional<QString>& field() const { return m_field; }
    // For ResourceExhausted: the seconds from the answer until the caller's budget takes a call again.
    std::optional<double> retryAfterSeconds() const { return m_retryAfterSeconds; }

    static CloudError permissionDenied();
    static CloudError unavailable();
    static CloudError internal();
    static CloudError invalidArgument(const QString& description);
    static CloudError invalidField(const QString& field, const QString& description);
    static CloudError resourceExhausted(const QString& description, double retryAfterSeconds);
    static CloudError notFound(const QString& description);
    static CloudError storageFull(const QString& description);

private:
    Code m_code;
    QString m_description;
    std::optional<QString> m_field;
    std::optional<double> m_retryAfterSeconds;
};

} // namespace platform::cloud
