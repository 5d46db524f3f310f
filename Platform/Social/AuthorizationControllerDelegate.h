#pragma once

#include "Platform/Social/AppleIDCredential.h"
#include "Platform/Social/SocialError.h"

namespace platform::social {

// The app's side of a Sign in with Apple request: exactly one of the two is called.
class AuthorizationControllerDelegate {
public:
    virtual ~AuthorizationControllerDelegate() = default;
    virtual void authorizationDidComplete(const AppleIDCredential& credential) = 0;
    virtual void authorizationDidFail(const SocialError& error) = 0;
};

} // namespace platform::social
