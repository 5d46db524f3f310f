/*
 * Runs the Facebook login through the SocialLogin service. logIn first rejects any permission
 * other than public_profile and email, then shows the sign-in sheet. The chosen account is handled
 * in work posted to the service: it decides which permissions are granted, has the identity
 * provider issue a token and stores it as the current access token. logOut clears that token.
 * Failures found before the sheet shows reach the handler through mainqueue::async, not from
 * inside logIn.
 */
#include "Platform/Social/FacebookLoginManager.h"

#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Foundation/MainQueue.h"
#include "Platform/Social/SocialLogin.h"

namespace platform::social {

namespace {
// The permissions this app's Facebook login knows.
const QString kPublicProfile = QStringLiteral("public_profile");
const QString kEmail = QStringLiteral("email");
} // namespace

// Resolved on each call, so a manager without a service follows whatever SocialLogin::shared()
// answers at that moment, which can be null.
SocialLogin* FacebookLoginManager::service() const {
    return m_service ? m_service : SocialLogin::shared();
}

void FacebookLoginManager::logIn(const QStringList& permissions, QWidget* from, Handler handler) {
    SocialLogin* service = this->service();
    auto fail = [handler](SocialError error) {
        platform::mainqueue::async([handler, error] {
            if (handler)
                handler(std::nullopt, error);
        });
    };
    if (!service)
        return fail({SocialError::Code::Failed, QStringLiteral("The sign-in service is not configured.")});
    QStringList unknown;
    // Every unknown permission is collected so the error names all of them. For example, {email,
    // user_friends, x} fails with "Invalid Scopes: user_friends, x".
    for (const QString& permission : permissions)
        if (permission != kPublicProfile && permission != kEmail)
            unknown << permission;
    if (!unknown.isEmpty())
        return fail({SocialError::Code::InvalidRequest,
                     QStringLiteral("Invalid Scopes: ") + unknown.join(QStringLiteral(", "))});
    const bool shown = service->presentSheet(
        cloud::Credential::facebookProviderID, from,
        [service, permissions, handler](std::optional<TestAccount> account) {
            service->post([service, permissions, handler, account] {
                auto answer = [&](std::optional<FacebookLoginResult> result,
                                  std::optional<SocialError> error) {
                    if (handler)
                        handler(std::move(result), std::move(error));
                };
                if (!account)
                    return answer(FacebookLoginResult{true, std::nullopt, {}}, std::nullopt);
                if (auto failure = service->takeFailure())
                    return answer(std::nullopt, failure);
                // The public profile comes with every login; a person without an e-mail address cannot
                // grant it.
                QStringList granted{kPublicProfile};
                // For example, asking for {public_profile, email} for an account with no address
                // grants only public_profile.
                if (permissions.contains(kEmail) && !account->email.isEmpty())
                    granted << kEmail;
                const QString token = service->identityProvider().issueFacebookToken(
                    {account->userID, account->name, account->email}, granted);
                if (token.isEmpty())
                    return answer(std::nullopt,
                                  SocialError(SocialError::Code::Failed,
                                              QStringLiteral("The login could not be completed.")));
                FacebookAccessToken accessToken{token, account->userID, granted};
                // The token becomes the current one before the handler runs, so the handler
                // already sees it through currentAccessToken.
                service->setCurrentAccessToken(accessToken);
                answer(FacebookLoginResult{false, accessToken, granted}, std::nullopt);
            });
        });
    // The message depends on whether a sheet is already showing: if so, another sign-in is in
    // progress; otherwise there is no window.
    if (!shown)
        fail({SocialError::Code::Failed, service->sheet()
                                             ? QStringLiteral("Another sign-in is in progress.")
                                             : QStringLiteral("There is no window to sign in from.")});
}

void FacebookLoginManager::logOut() {
    if (SocialLogin* service = this->service())
        service->setCurrentAccessToken(std::nullopt);
}

} // namespace platform::social
