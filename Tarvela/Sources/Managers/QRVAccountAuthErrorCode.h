#pragma once

#include <QtGlobal>

#include <optional>

// Why a sign-in failed.
class QRVAccountAuthErrorCode {
public:
    enum Value : int {
        errorGeneral = 0, // no Facebook result, an error, no access token, or the profile request failed
        facebookUserCancel = 1,      // the person cancelled the Facebook login
        firSignInFacebookFailed = 2, // the account service refused the Facebook credential or gave no user
        firSignInAppleIDFailed = 3,  // anything failed in the Apple sign-in
    };

    constexpr QRVAccountAuthErrorCode(Value v) : m_value(v) {}

    // None for anything but 0 to 3.
    static std::optional<QRVAccountAuthErrorCode> fromRawValue(qint64 raw);
    constexpr int rawValue() const { return m_value; }
    constexpr Value value() const { return m_value; }

    bool operator==(const QRVAccountAuthErrorCode&) const = default;

private:
    Value m_value;
};
