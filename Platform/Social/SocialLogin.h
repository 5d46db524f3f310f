#pragma once

#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Cloud/ServiceSwitches.h"
#include "Platform/Social/FacebookAccessToken.h"
#include "Platform/Social/SocialError.h"
#include "Platform/Social/TestAccount.h"

#include <QJsonArray>
#include <QPointer>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace platform::cloud {
class IdentityProvider;
}

namespace platform::social {

class SignInSheet;

// The social-login providers as this machine knows them: the test accounts the sign-in sheet offers
// (kept in a JSON file beside the cloud service's data), the identity provider that issues their
// credentials, the current Facebook access token, and the test switches. The Facebook login, its
// profile request and Sign in with Apple are fronts over it; one sign-in sheet shows at a time.
class SocialLogin {
public:
    SocialLogin(cloud::IdentityProvider& identity, QString accountsFile);
    ~SocialLogin();
    SocialLogin(const SocialLogin&) = delete;
    SocialLogin& operator=(const SocialLogin&) = delete;

    // The process's, from the configured cloud services; null before they are configured.
    static SocialLogin* shared();

    cloud::IdentityProvider& identityProvider() { return m_identity; }

    std::vector<TestAccount> accounts(const QString& providerID) const;
    // A new person with an identifier in the provider's format; absent when the name is blank or the
    // account cannot be stored.
    std::optional<TestAccount> createAccount(const QString& providerID, const QString& name,
                                             const QString& email);
    // Apple hands out the name and e-mail only once per account: true the first time it is asked.
    bool takeFirstAppleAuthorization(const QString& userID);

    const std::optional<FacebookAccessToken>& currentAccessToken() const { return m_currentToken; }
    void setCurrentAccessToken(std::optional<FacebookAccessToken> token) {
        m_currentToken = std::move(token);
    }

    // Shows the sheet for the provider inside the window of `from` (or the app's window). The
    // completion hears the chosen account, or none when the person cancelled. False (and no call) when
    // there is no window or another sheet is on screen.
    bool presentSheet(const QString& providerID, QWidget* from,
                      std::function<void(std::optional<TestAccount>)> completion);
    SignInSheet* sheet() const;

    // The error of the current call, when offline or told to fail.
    std::optional<SocialError> takeFailure();
    cloud::ServiceSwitches& switches() { return m_switches; }
    // Runs the work later on the main loop, unless this service has gone by then.
    void post(std::function<void()> work) const { m_deferred.post(std::move(work)); }

private:
    QJsonArray readAccounts() const;

    cloud::IdentityProvider& m_identity;
    cloud::JsonStateFile m_file;
    std::optional<FacebookAccessToken> m_currentToken;
    QPointer<SignInSheet> m_sheet;
    cloud::ServiceSwitches m_switches;
    cloud::DeferredWork m_deferred;
};

} // namespace platform::social
