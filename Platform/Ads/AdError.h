#pragma once

#include <QString>

namespace platform::ads {

// A failure of the ads service, numbered as the service numbers its errors.
class AdError {
public:
    enum class Code {
        InvalidRequest = 0,
        NoFill = 1,
        NetworkError = 2,
        InvalidArgument = 12,
        AdAlreadyUsed = 19
    };

    AdError(Code code, QString localizedDescription)
        : m_code(code), m_description(std::move(localizedDescription)) {}

    Code code() const { return m_code; }
    const QString& localizedDescription() const { return m_description; }

private:
    Code m_code;
    QString m_description;
};

} // namespace platform::ads
