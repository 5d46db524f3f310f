#pragma once

#include "Managers/QRVAccountAuthErrorCode.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Social/AuthorizationControllerDelegate.h"
#include "Platform/Social/FacebookLoginManager.h"
#include "Platform/Social/FacebookLoginResult.h"
#include "Platform/Social/SocialError.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QRVUser;
class QWidget;


// Posted by the sign-in screens when they close signed in, and after a display name is saved; no object and
// no user information.
inline const QString kQRVNotificationNameAuthSuccess = QStringLiteral("_kNotificationNameAuthSuccess");

// A name the account service does not take (ServiceLimits::displayNameFault) as it would name the account:
// the one the provider's sheet handed over, with the provider as people know it ("Facebook", "Apple"), or
// the one the account holds from an earlier rule, with no provider. The name as the service judged it (cut
// to the length).
struct QRVRefusedSheetName {
    QString provider;
    QString name;
};

// Signs people in to the account service with a Facebook login or Sign in with Apple, changes the display
// name and signs out. A sign-in answers (true, none, the user) or (false, a code, none), exactly once, on the
// main queue; nothing is shown or logged here. Main thread only.
class QRVAuthenticationManager : public platform::social::AuthorizationControllerDelegate {
public:
    using SignInCompletion = std::function<void(
        bool success, std::optional<QRVAccountAuthErrorCode> errorCode, std::shared_ptr<QRVUser> user)>;
    // One draw of the secure random source: writes the byte and answers 0, or answers a failure status.
    using RandomSource = std::function<int(quint8& byte)>;

    // The app uses shared(); a manager of its own serves tests. It must outlive its Apple requests.
    QRVAuthenticationManager();
    ~QRVAuthenticationManager() override;
    static QRVAuthenticationManager& shared();

    platform::social::FacebookLoginManager _fbLoginManager;
    QStringList _facebookAuthPermission{QStringLiteral("public_profile"), QStringLiteral("email")};
    // The raw nonce of the latest Apple request; never cleared.
    std::optional<QString> _currentNonce;
    // The completion of the Apple sign-in under way.
    SignInCompletion _currentAppleIDCallbackBlock;
    // Of the latest sign-in that succeeded: when the account is left without a usable name, the name it holds
    // if the service refuses that one (refusedHeldName), else the sheet's name when the service refused it,
    // for the display-name page to start from; none otherwise.
    std::optional<QRVRefusedSheetName> _refusedSheetName;
    // The name the account holds when the service refuses it now (taken under an earlier rule); none for an
    // account without a name or with one the service takes.
    static std::optional<QRVRefusedSheetName>
    refusedHeldName(const std::shared_ptr<platform::cloud::User>& account);

    // The Facebook login's answer: checked with a profile request, then exchanged for an account sign-in.
    void handleFacebookLogin(std::optional<platform::social::FacebookLoginResult> result,
                             std::optional<platform::social::SocialError> error, SignInCompletion completion);
    // Runs Sign in with Apple with a new nonce. The sheet shows in the provider's window when one is given,
    // else in the app's. A request still unanswered when a new one starts is answered as failed.
    void signInWithApple(QWidget* presentationProvider, SignInCompletion completion);
    // Exchanges an Apple identity token and the kept raw nonce for an account sign-in; the full name Apple
    // handed over (first authorisation only) names an account that has no name yet.
    void signIn(const QString& appleIDToken, SignInCompletion completion,
                const std::optional<QString>& fullName = std::nullopt);

    void authorizationDidComplete(const platform::social::AppleIDCredential& credential) override;
    void authorizationDidFail(const platform::social::SocialError& error) override;

    // Signs out of the account service; false when the service refused (or is not configured).
    bool signOut();
    // Sets the current account's display name as given (not trimmed); false with nobody signed in or when the
    // service refuses.
    void updateDisplayName(const std::optional<QString>& displayName, std::function<void(bool)> completion);

    // `length` characters of "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._", drawn 16
    // bytes at a time; bytes of 64 or more are skipped. A failing source stops the program.
    static QString randomNonceString(int length = 32, const RandomSource& source = {});
    // SHA-256 of the UTF-8 bytes, 64 lower-case hexadecimal characters.
    static QString sha256(const QString& input);

private:
    void failAppleRequest();
    // The account service's answer to a sign-in with a provider's sheet, passed on as the manager answers:
    // the signed-in user, or `failure`. It notes the name the sheet handed over (_refusedSheetName).
    platform::cloud::AccountService::SignInCompletion accountAnswer(const QString& provider,
                                                                    const QString& sheetName,
                                                                    QRVAccountAuthErrorCode failure,
                                                                    SignInCompletion completion);

    // Answers that arrive after this manager is gone are dropped.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
