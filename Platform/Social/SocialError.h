#pragma once

#include <QString>

namespace platform::social {

// A failure of the social-login stand-ins (Facebook login, its profile request, Sign in with Apple),
// with the description the provider gives. The person's cancel of an Apple sheet is an error too.
class SocialError {
public:
    enum class Code { Canceled, Failed, Network, InvalidToken, InvalidRequest };

    SocialError(Code code, QString localizedDescription)
        : m_code(code), m_description(std::move(localizedDescription)) {}

    Code code() const { return m_code; }
    const QString& localizedDescription() const { return m_description; }

private:
    Code m_code;
    QString m_description;
};

} // namespace platform::social
