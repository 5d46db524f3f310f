#pragma once

#include "Platform/Social/AppleIDRequest.h"

#include <QPointer>
#include <QWidget>

namespace platform::social {

class AuthorizationControllerDelegate;
class SocialLogin;

// Sign in with Apple: shows the sign-in sheet for Apple test accounts; for the chosen one the identity
// provider issues an identity token that carries the request's nonce. The delegate hears the credential,
// or an error (the person's cancel included), later on the main loop. The request runs on after the
// controller is gone, as the platform's does.
class AuthorizationController {
public:
    // service null: the process's (SocialLogin::shared() when the request is performed).
    explicit AuthorizationController(AppleIDRequest request, SocialLogin* service = nullptr)
        : m_request(std::move(request)), m_service(service) {}

    // Not owned: the delegate outlives the request or the app does without an answer.
    void setDelegate(AuthorizationControllerDelegate* delegate) { m_delegate = delegate; }
    // The window to show the sheet in comes from the anchor; without one, the app's window.
    void setPresentationAnchor(QWidget* anchor) { m_anchor = anchor; }

    void performRequests();

private:
    AppleIDRequest m_request;
    SocialLogin* m_service;
    AuthorizationControllerDelegate* m_delegate = nullptr;
    QPointer<QWidget> m_anchor;
};

} // namespace platform::social
