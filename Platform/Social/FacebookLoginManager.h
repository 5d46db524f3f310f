#pragma once

#include "Platform/Social/FacebookLoginResult.h"
#include "Platform/Social/SocialError.h"

#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace platform::social {

class SocialLogin;

// The Facebook login: shows the sign-in sheet, and for the chosen test account has the identity
// provider issue an access token, which becomes the current one. The answer arrives later on the main
// loop: a result (cancelled, or with the token) or an error. The app may ask "public_profile", which
// every login grants, and "email", granted when the person has an address; any other permission fails
// the login before the sheet shows.
class FacebookLoginManager {
public:
    using Handler =
        std::function<void(std::optional<FacebookLoginResult> result, std::optional<SocialError> error)>;

    // service null: the process's (SocialLogin::shared() at the time of each call).
    explicit FacebookLoginManager(SocialLogin* service = nullptr) : m_service(service) {}

    void logIn(const QStringList& permissions, QWidget* from, Handler handler);
    // Forgets the current access token.
    void logOut();

private:
    SocialLogin* service() const;

    SocialLogin* m_service;
};

} // namespace platform::social
