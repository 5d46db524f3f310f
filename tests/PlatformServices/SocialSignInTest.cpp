/*
 * Exercises social sign-in: Facebook login and Apple ID authorisation through an on-screen sign-in
 * sheet, profile requests made with GraphRequest, and the account service turning the resulting
 * tokens into a signed-in user. Each test owns one CloudServices. Its socialLogin() backs the
 * login manager, the authorization controller and graph requests, and its accounts() holds the
 * current user; replacing it stands for a restart. The helpers start a flow, drive the sheet by
 * object name as a person would, and capture each asynchronous answer in a struct whose arrived
 * flag the tests wait on. Offline and fail-next switches make each error path reachable.
 */
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Social/AuthorizationController.h"
#include "Platform/Social/AuthorizationControllerDelegate.h"
#include "Platform/Social/FacebookAppDelegate.h"
#include "Platform/Social/FacebookLoginManager.h"
#include "Platform/Social/GraphRequest.h"
#include "Platform/Social/SignInSheet.h"
#include "Platform/Social/SocialLogin.h"
#include "ServicesTestSupport.h"

#include <QLabel>
#include <QRegularExpression>

namespace cloud = platform::cloud;
namespace social = platform::social;
using cloud::Credential;
using social::SocialError;

namespace {

// startApple sends only the SHA-256 hex of this value to the controller, while signIn must present
// the raw value for the account service to accept the identity token.
const QString kRawNonce = "0123456789ABCDEFGHIJKLMNOPQRSTUV";
const QStringList kPermissions{"public_profile", "email"};

// Holds one login answer: either a result, which may be a cancel or carry a token, or an error.
struct FacebookAnswer {
    bool arrived = false;
    std::optional<social::FacebookLoginResult> result;
    std::optional<SocialError> error;
};

// Serves as the controller's delegate; both callbacks set arrived, so a wait on arrived ends on
// success and on failure alike.
struct AppleAnswer : social::AuthorizationControllerDelegate {
    bool arrived = false;
    std::optional<social::AppleIDCredential> credential;
    std::optional<SocialError> error;
    void authorizationDidComplete(const social::AppleIDCredential& c) override {
        arrived = true;
        credential = c;
    }
    void authorizationDidFail(const SocialError& e) override {
        arrived = true;
        error = e;
    }
};

struct SignInAnswer {
    bool arrived = false;
    std::optional<cloud::CloudError> error;
    std::shared_ptr<cloud::User> user;
};

class SocialSignInTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        services = std::make_unique<cloud::CloudServices>();
    }
    void TearDown() override {
        services.reset();
        ServicesTest::TearDown();
    }
    social::SocialLogin& social() { return services->socialLogin(); }

    // The login manager is a temporary, and answer is captured by reference, so the caller keeps
    // answer alive and waits on answer.arrived.
    void startFacebook(FacebookAnswer& answer, const QStringList& permissions = kPermissions) {
        social::FacebookLoginManager(&social()).logIn(permissions, window.get(),
                                                      [&answer](auto result, auto error) {
                                                          answer.arrived = true;
                                                          answer.result = std::move(result);
                                                          answer.error = std::move(error);
                                                      });
    }
    // The nonce defaults to the hash of kRawNonce, so signIn with kRawNonce later matches it.
    void startApple(AppleAnswer& answer, const QString& nonce = IdentityHash(kRawNonce)) {
        // The controller may go before the answer comes, as on the phone.
        social::AuthorizationController controller(
            {social::AppleIDRequest::FullName | social::AppleIDRequest::Email, nonce}, &social());
        controller.setDelegate(&answer);
        controller.performRequests();
    }
    static QString IdentityHash(const QString& raw) { return cloud::IdentityProvider::sha256Hex(raw); }

    // Fills the sheet's form and creates the test account, as a person would.
    void createAccount(const QString& name, const QString& email) {
        ASSERT_TRUE(waitFor([&] { return find("signInCreateButton") != nullptr; }));
        // The create button starts disabled and is only tapped after both fields have been typed
        // into.
        EXPECT_FALSE(find("signInCreateButton")->isEnabled());
        type(find<QLineEdit>("signInNameField"), name);
        type(find<QLineEdit>("signInEmailField"), email);
        tap("signInCreateButton");
    }
    // Waits for the sheet, then taps the account button whose userID property equals userID;
    // return leaves at the first match, otherwise FAIL reports how many account buttons were
    // shown.
    void pickAccount(const QString& userID) {
        ASSERT_TRUE(waitFor([&] { return find("signInCancelButton") != nullptr; }));
        const auto buttons = window->findChildren<QAbstractButton*>("signInAccountButton");
        for (QAbstractButton* button : buttons)
            if (button->property("userID").toString() == userID)
                return tap(button);
        FAIL() << "no account " << userID.toStdString() << " among " << buttons.size();
    }

    // Waits for accounts() to answer; if waitFor gives up, arrived stays false and both error and
    // user are empty.
    SignInAnswer signIn(const Credential& credential) {
        SignInAnswer answer;
        services->accounts().signIn(credential, [&](auto error, auto user) {
            answer.arrived = true;
            answer.error = std::move(error);
            answer.user = std::move(user);
        });
        waitFor([&] { return answer.arrived; });
        return answer;
    }

    std::pair<std::optional<QVariantMap>, std::optional<SocialError>>
    graph(const QString& path, const QString& fields, std::optional<QString> token = {}) {
        bool arrived = false;
        std::pair<std::optional<QVariantMap>, std::optional<SocialError>> answer;
        social::GraphRequest(path, {{"fields", fields}}, token)
            .start(
                [&](auto result, auto error) {
                    arrived = true;
                    answer = {std::move(result), std::move(error)};
                },
                &social());
        waitFor([&] { return arrived; });
        return answer;
    }

    std::unique_ptr<cloud::CloudServices> services;
};

TEST_F(SocialSignInTest, FacebookThroughTheSheetThenNameChangeSignOutAndRestart) {
    FacebookAnswer created;
    startFacebook(created);
    ASSERT_TRUE(waitFor([&] { return find<QLabel>("signInTitle") != nullptr; }));
    // Facebook opens the sheet under its own title, before any account exists to pick.
    EXPECT_EQ(find<QLabel>("signInTitle")->text(), "Đăng nhập bằng Facebook");
    createAccount("Nguyễn Lan", "lan@example.com");
    ASSERT_TRUE(waitFor([&] { return created.arrived; }));
    EXPECT_FALSE(find<QWidget>("signInSheet"));
    ASSERT_TRUE(created.result && created.result->token)
        << (created.error ? created.error->localizedDescription().toStdString() : "");
    EXPECT_FALSE(created.result->isCancelled);
    const auto token = *created.result->token;
    // Facebook user IDs are expected to be "10" followed by 14 digits, and the login's token
    // becomes the current access token.
    EXPECT_TRUE(QRegularExpression("^10[0-9]{14}$").match(token.userID).hasMatch());
    EXPECT_EQ(created.result->grantedPermissions, kPermissions);
    EXPECT_EQ(social().currentAccessToken()->tokenString, token.tokenString);

    // The profile gives back the name and address typed into the sheet, since email was among the
    // granted permissions.
    const auto [me, meError] = graph("me", "id,name,email");
    ASSERT_TRUE(me) << meError->localizedDescription().toStdString();
    EXPECT_EQ(*me, (QVariantMap{{"id", token.userID}, {"name", "Nguyễn Lan"}, {"email", "lan@example.com"}}));

    const auto first = signIn(Credential::facebook(token.tokenString));
    ASSERT_TRUE(first.user) << first.error->localizedDescription().toStdString();
    EXPECT_EQ(first.user->displayName(), "Nguyễn Lan");
    const QString uid = first.user->uid();

    // The next login offers the account made before: the same person, the same account.
    FacebookAnswer picked;
    startFacebook(picked);
    pickAccount(token.userID);
    ASSERT_TRUE(waitFor([&] { return picked.arrived; }));
    ASSERT_TRUE(picked.result && picked.result->token);
    // Picking the earlier account issues a new token string, yet signIn with it reaches the same
    // uid.
    EXPECT_NE(picked.result->token->tokenString, token.tokenString);
    EXPECT_EQ(signIn(Credential::facebook(picked.result->token->tokenString)).user->uid(), uid);

    bool renamed = false;
    services->accounts().updateDisplayName(QString("Lan"), [&](auto error) { renamed = !error; });
    ASSERT_TRUE(waitFor([&] { return renamed; }));

    // A restart keeps the signed-in user together with the new display name.
    services = std::make_unique<cloud::CloudServices>();
    ASSERT_TRUE(services->accounts().currentUser());
    EXPECT_EQ(services->accounts().currentUser()->uid(), uid);
    EXPECT_EQ(services->accounts().currentUser()->displayName(), "Lan");
    // signOut reports no error, and the next restart finds no current user.
    EXPECT_FALSE(services->accounts().signOut());
    services = std::make_unique<cloud::CloudServices>();
    EXPECT_FALSE(services->accounts().currentUser());
}

TEST_F(SocialSignInTest, AppleIdentityTokenCarriesTheNonceTheAccountServiceChecks) {
    AppleAnswer created;
    startApple(created);
    ASSERT_TRUE(waitFor([&] { return find<QLabel>("signInTitle") != nullptr; }));
    EXPECT_EQ(find<QLabel>("signInTitle")->text(), "Đăng nhập bằng Apple ID");
    createAccount("Minh", "minh@icloud.com");
    ASSERT_TRUE(waitFor([&] { return created.arrived; }));
    ASSERT_TRUE(created.credential) << created.error->localizedDescription().toStdString();
    const auto credential = *created.credential;
    EXPECT_TRUE(
        QRegularExpression("^000[0-9]{3}\\.[0-9a-f]{32}\\.[0-9]{4}$").match(credential.user).hasMatch());
    EXPECT_EQ(credential.fullName, "Minh"); // given at the first authorisation only
    EXPECT_EQ(credential.email, "minh@icloud.com");
    const QString identityToken = QString::fromUtf8(credential.identityToken);

    // A raw nonce whose hash differs from the one in the token is refused as Unauthenticated and
    // leaves no user signed in.
    const auto wrongNonce = signIn(Credential::apple(identityToken, "another raw nonce"));
    ASSERT_TRUE(wrongNonce.error);
    EXPECT_EQ(wrongNonce.error->code(), cloud::CloudError::Code::Unauthenticated);
    EXPECT_FALSE(services->accounts().currentUser());

    const auto accepted = signIn(Credential::apple(identityToken, kRawNonce));
    ASSERT_TRUE(accepted.user) << accepted.error->localizedDescription().toStdString();
    EXPECT_EQ(accepted.user->providerID(), Credential::appleProviderID);
    EXPECT_FALSE(accepted.user->displayName()); // Apple gives no name to the account service

    // A second authorisation picking the same account keeps the user ID but carries no name or
    // address, and signs in to the same uid.
    AppleAnswer again;
    startApple(again);
    pickAccount(credential.user);
    ASSERT_TRUE(waitFor([&] { return again.arrived; }));
    ASSERT_TRUE(again.credential);
    EXPECT_EQ(again.credential->user, credential.user);
    EXPECT_FALSE(again.credential->fullName);
    EXPECT_FALSE(again.credential->email);
    EXPECT_EQ(
        signIn(Credential::apple(QString::fromUtf8(again.credential->identityToken), kRawNonce)).user->uid(),
        accepted.user->uid());
}

TEST_F(SocialSignInTest, CancelOfflineAndFailNextAnswerAsTheProvidersDo) {
    // Each flow ends as "cancelled", "token" or an error code.
    auto facebook = [&](const std::function<void()>& person) -> QString {
        FacebookAnswer answer;
        startFacebook(answer);
        person();
        waitFor([&] { return answer.arrived; });
        if (answer.error)
            return "error " + QString::number(int(answer.error->code()));
        return answer.result->isCancelled ? "cancelled" : "token";
    };
    auto apple = [&](const std::function<void()>& person) -> QString {
        AppleAnswer answer;
        startApple(answer);
        person();
        waitFor([&] { return answer.arrived; });
        return answer.error ? "error " + QString::number(int(answer.error->code())) : "token";
    };
    auto cancel = [&] {
        ASSERT_TRUE(waitFor([&] { return find("signInCancelButton") != nullptr; }));
        tap("signInCancelButton");
    };
    // Creates an account with an empty address, which both providers still accept.
    auto create = [&] { createAccount("Hà", ""); };
    const QString canceled = "error " + QString::number(int(SocialError::Code::Canceled));
    const QString network = "error " + QString::number(int(SocialError::Code::Network));
    const QString failed = "error " + QString::number(int(SocialError::Code::Failed));

    // A Facebook cancel arrives as a result with isCancelled, while an Apple cancel arrives as a
    // Canceled error.
    EXPECT_EQ(facebook(cancel), "cancelled");
    EXPECT_EQ(apple(cancel), canceled);
    // Offline, both providers answer with a Network error after the form is filled.
    social().switches().setOffline(true);
    EXPECT_EQ(facebook(create), network);
    EXPECT_EQ(apple(create), network);
    social().switches().setOffline(false);
    // failNextCall affects one call only: the first Apple flow fails with Failed and the next
    // returns a token.
    social().switches().failNextCall();
    EXPECT_EQ(apple(create), failed);
    EXPECT_EQ(apple(create), "token");
    // Apple flows never set the Facebook current access token.
    EXPECT_FALSE(social().currentAccessToken());

    // One sheet at a time: a second login while one is on screen fails at once.
    FacebookAnswer first, second;
    // The second login fails with Failed while the first sheet is still open and unanswered.
    startFacebook(first);
    startFacebook(second);
    ASSERT_TRUE(waitFor([&] { return second.arrived; }));
    ASSERT_TRUE(second.error);
    EXPECT_EQ(second.error->code(), SocialError::Code::Failed);
    EXPECT_FALSE(first.arrived);
    EXPECT_EQ(window->findChildren<social::SignInSheet*>().size(), 1);
    // The window closing with the sheet on it counts as a cancel.
    window.reset();
    ASSERT_TRUE(waitFor([&] { return first.arrived; }));
    EXPECT_TRUE(first.result && first.result->isCancelled);
}

TEST_F(SocialSignInTest, TheGrantedPermissionsDecideWhatTheProfileShows) {
    const QString email = "an@example.com";
    struct Case {
        const char* name;
        QStringList asked;
        QString accountEmail;
        QStringList granted;
        bool profileHasEmail;
    };
    // Granted permissions follow what was asked, with public_profile always granted and email
    // granted only when asked for and the account has an address; the profile shows email exactly
    // when it is granted.
    const std::vector<Case> cases{
        {"both", kPermissions, email, kPermissions, true},
        {"public profile only", {"public_profile"}, email, {"public_profile"}, false},
        {"e-mail alone still brings the public profile", {"email"}, email, kPermissions, true},
        {"nothing asked", {}, email, {"public_profile"}, false},
        {"a person without an address", kPermissions, "", {"public_profile"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FacebookAnswer answer;
        startFacebook(answer, c.asked);
        createAccount("An", c.accountEmail);
        ASSERT_TRUE(waitFor([&] { return answer.arrived; }));
        ASSERT_TRUE(answer.result && answer.result->token);
        EXPECT_EQ(answer.result->grantedPermissions, c.granted);
        EXPECT_EQ(answer.result->token->permissions, c.granted);
        const auto [me, error] = graph("me", "id,name,email");
        ASSERT_TRUE(me);
        EXPECT_EQ(me->contains("email"), c.profileHasEmail);
    }

    // A permission the login does not know fails at once, without a sheet.
    FacebookAnswer unknown;
    // user_friends is unknown to the login, so it fails with InvalidRequest naming that permission
    // before any sheet appears.
    startFacebook(unknown, {"public_profile", "user_friends"});
    EXPECT_FALSE(find<QWidget>("signInSheet"));
    ASSERT_TRUE(waitFor([&] { return unknown.arrived; }));
    ASSERT_TRUE(unknown.error);
    EXPECT_EQ(unknown.error->code(), SocialError::Code::InvalidRequest);
    EXPECT_TRUE(unknown.error->localizedDescription().contains("user_friends"));
}

TEST(FacebookAppDelegateTest, TheOpenUrlHookTakesOnlyItsOwnLoginAnswersOnceStarted) {
    // Before didFinishLaunching, open refuses even a login answer; afterwards it takes only
    // authorize URLs in the fb1234567890 scheme, whatever their query or fragment.
    auto& sdk = social::FacebookAppDelegate::shared();
    const QUrl loginAnswer("fb1234567890://authorize/#access_token=EAAx&state=1");
    EXPECT_FALSE(sdk.open(loginAnswer, QString("com.facebook.Facebook"), {})); // not started yet
    EXPECT_TRUE(sdk.didFinishLaunching({}));
    EXPECT_TRUE(sdk.isStarted());
    const std::vector<std::pair<QString, bool>> urls{
        {loginAnswer.toString(), true},
        {"fb1234567890://authorize?error=access_denied", true},
        {"fb1234567890://share", false},
        {"fbauth://authorize", false},
        {"https://www.facebook.com/authorize", false},
        {"tarvela://question/12", false},
    };
    for (const auto& [url, handled] : urls)
        EXPECT_EQ(sdk.open(QUrl(url), std::nullopt, {}), handled) << url.toStdString();
}

TEST_F(SocialSignInTest, ProfileRequestsNeedAValidTokenAndKnownFields) {
    // The token is issued directly with an empty address, so the profile carries no email although
    // email was asked for.
    const QString token = social().identityProvider().issueFacebookToken({"1000000000000007", "Tuấn", ""});
    const auto [profile, error] = graph("me", "id,name,email", token);
    ASSERT_TRUE(profile);
    EXPECT_EQ(*profile, (QVariantMap{{"id", "1000000000000007"}, {"name", "Tuấn"}})); // no e-mail given

    struct Case {
        const char* name;
        QString path, fields;
        std::optional<QString> token;
        SocialError::Code code;
    };
    // Each case must fail with no result and the given error code: a missing or unissued token
    // gives InvalidToken, and a path other than "me" or an unknown field gives InvalidRequest.
    const std::vector<Case> cases{
        {"no current token", "me", "id", std::nullopt, SocialError::Code::InvalidToken},
        {"unknown token", "me", "id", QString("EAAnot-issued"), SocialError::Code::InvalidToken},
        {"other path", "me/friends", "id", token, SocialError::Code::InvalidRequest},
        {"unknown field", "me", "id,birthday", token, SocialError::Code::InvalidRequest},
    };
    for (const Case& c : cases) {
        const auto [result, failure] = graph(c.path, c.fields, c.token);
        EXPECT_FALSE(result) << c.name;
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->code(), c.code) << c.name;
    }
    // Offline, even a valid request with a valid token fails with Network.
    social().switches().setOffline(true);
    EXPECT_EQ(graph("me", "id", token).second->code(), SocialError::Code::Network);
}

} // namespace
