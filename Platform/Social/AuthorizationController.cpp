/*
 * Runs a Sign in with Apple request through the SocialLogin service. performRequests shows the
 * sheet; when an account is chosen or the sheet closes, the work is posted to the service. That
 * work checks for a failure the service holds, then has the identity provider issue a token
 * carrying the request's nonce, and builds the credential. Failures found before the sheet shows
 * reach the delegate through mainqueue::async, not from inside performRequests.
 */
#include "Platform/Social/AuthorizationController.h"

#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/Social/AuthorizationControllerDelegate.h"
#include "Platform/Social/SocialLogin.h"

namespace platform::social {

namespace {

SocialError authorizationError(SocialError::Code code, int number) {
    return {code, QStringLiteral("The operation couldn’t be completed. "
                                 "(com.apple.AuthenticationServices.AuthorizationError error %1.)")
                      .arg(number)};
}

} // namespace

void AuthorizationController::performRequests() {
    SocialLogin* service = m_service ? m_service : SocialLogin::shared();
    // The delegate pointer and a copy of the request are captured by the lambdas, so the work
    // needs nothing from the controller once it is posted.
    AuthorizationControllerDelegate* delegate = m_delegate;
    auto fail = [delegate](SocialError error) {
        platform::mainqueue::async([delegate, error] {
            if (delegate)
                delegate->authorizationDidFail(error);
        });
    };
    if (!service)
        return fail(authorizationError(SocialError::Code::Failed, 1004));
    const bool shown = service->presentSheet(
        cloud::Credential::appleProviderID, m_anchor,
        [service, delegate, request = m_request](std::optional<TestAccount> account) {
            service->post([service, delegate, request, account] {
                if (!delegate)
                    return;
                // No account means the sheet closed without a choice, which is reported as
                // Canceled with number 1001.
                if (!account)
                    return delegate->authorizationDidFail(
                        authorizationError(SocialError::Code::Canceled, 1001));
                // A failure the service hands back from takeFailure wins over issuing a token.
                if (auto failure = service->takeFailure())
                    return delegate->authorizationDidFail(*failure);
                const QString token = service->identityProvider().issueAppleIdentityToken(
                    account->userID, account->email, request.nonce);
                if (token.isEmpty())
                    return delegate->authorizationDidFail(
                        authorizationError(SocialError::Code::Failed, 1004));
                AppleIDCredential credential{account->userID, token.toUtf8(), std::nullopt, std::nullopt};
                // Name and e-mail are filled only when takeFirstAppleAuthorization answers true
                // for this user, and only for scopes that were asked for; an empty e-mail stays
                // absent. For example, scopes FullName|Email with a false answer give neither.
                if (service->takeFirstAppleAuthorization(account->userID)) {
                    if (request.requestedScopes & AppleIDRequest::FullName)
                        credential.fullName = account->name;
                    if ((request.requestedScopes & AppleIDRequest::Email) && !account->email.isEmpty())
                        credential.email = account->email;
                }
                delegate->authorizationDidComplete(credential);
            });
        });
    // A sheet that did not show fails with the same number, 1004, as a missing service.
    if (!shown)
        fail(authorizationError(SocialError::Code::Failed, 1004));
}

} // namespace platform::social
