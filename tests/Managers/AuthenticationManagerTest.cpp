// Facebook and Apple sign-in answers with their error codes, the nonce, display names and signing out.
#include "CloudManagersTestSupport.h"
#include "Managers/QRVAuthenticationManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Social/SignInSheet.h"
#include "Platform/Social/SocialLogin.h"

#include <QLineEdit>
#include <QRegularExpression>

namespace cloud = platform::cloud;
namespace social = platform::social;
using Code = QRVAccountAuthErrorCode;

namespace {

// What a sign-in completion heard, and how often.
struct SignInAnswer {
    // The number of times the completion ran; waitForAnswer requires exactly one.
    int calls = 0;
    bool success = false;
    std::optional<Code> code;
    std::shared_ptr<QRVUser> user;

    // The completion captures this, so the SignInAnswer must outlive the sign-in; each test keeps
    // it on its stack and waits for the answer.
    QRVAuthenticationManager::SignInCompletion completion() {
        return [this](bool ok, std::optional<Code> error, std::shared_ptr<QRVUser> signedIn) {
            ++calls;
            success = ok;
            code = error;
            user = std::move(signedIn);
        };
    }
    // "signed in" or the code's raw value.
    QString outcome() const {
        // Success counts only with a user and no code, and failure only with a code and no user;
        // anything mixed yields "inconsistent", which no expectation matches.
        if (success)
            return user && !code ? "signed in" : "inconsistent";
        // For example, a failure carrying facebookUserCancel and no user reads "code 1".
        return code && !user ? "code " + QString::number(code->rawValue()) : "inconsistent";
    }
};

// Gives the same text as outcome() for a failure, so expected and actual results compare as
// strings.
QString codeText(Code code) {
    return "code " + QString::number(code.rawValue());
}

// Codes 0 to 3 round-trip through fromRawValue; -1, 4 and 255 have no case and produce an empty
// result.
TEST(AuthenticationCodes, RawValuesAndTheirCases) {
    EXPECT_EQ(Code(Code::errorGeneral).rawValue(), 0);
    EXPECT_EQ(Code(Code::facebookUserCancel).rawValue(), 1);
    EXPECT_EQ(Code(Code::firSignInFacebookFailed).rawValue(), 2);
    EXPECT_EQ(Code(Code::firSignInAppleIDFailed).rawValue(), 3);
    for (qint64 raw = 0; raw <= 3; ++raw)
        EXPECT_EQ(Code::fromRawValue(raw)->rawValue(), raw);
    for (qint64 raw : {-1, 4, 255})
        EXPECT_FALSE(Code::fromRawValue(raw)) << raw;
}

TEST(AppleNonce, DrawsSixteenBytesAtATimeAndSkipsBytesOfSixtyFourOrMore) {
    // Bytes below 64 index the alphabet (which has no "W"): 0 -> "0", 10 -> "A", 63 -> "_", 32 -> "X",
    // 35 -> "a", 61 -> "-".
    const std::vector<quint8> script{0,  200, 64, 10, 63, 255, 64, 32, 128, 70, 80, 90, 100, 110, 120, 130,
                                     35, 61,  5,  5,  5,  5,   5,  5,  5,   5,  5,  5,  5,   5,   5,   5};
    // Counts every byte the nonce generator asks for, used and skipped alike.
    std::size_t draws = 0;
    // A scripted random source: it writes one byte per call, returns 0 for success, and starts the
    // script over when it runs out.
    auto scripted = [&](quint8& byte) {
        byte = script.at(draws++ % script.size());
        return 0;
    };
    // Four from the first draw of sixteen, two more from the second, which is drawn whole.
    EXPECT_EQ(QRVAuthenticationManager::randomNonceString(6, scripted), "0A_Xa-");
    // Two whole draws of sixteen, although only two bytes of the second draw were used.
    EXPECT_EQ(draws, 32u);

    // The default random source over 200 runs: each nonce has 32 characters, all from the
    // 64-symbol alphabet.
    for (int i = 0; i < 200; ++i) {
        const QString nonce = QRVAuthenticationManager::randomNonceString();
        ASSERT_EQ(nonce.size(), 32);
        // The class holds digits, A–V, X–Z, a–z, '.', '_' and '-'; that makes 64 symbols, with no
        // 'W'.
        EXPECT_TRUE(QRegularExpression("^[0-9A-VX-Za-z._-]{32}$").match(nonce).hasMatch())
            << nonce.toStdString();
    }
    // The digest comes back as lower-case hexadecimal text; the second check runs it on a random
    // nonce.
    EXPECT_EQ(QRVAuthenticationManager::sha256("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$")
                    .match(QRVAuthenticationManager::sha256(QRVAuthenticationManager::randomNonceString()))
                    .hasMatch());
}

TEST(AppleNonceDeathTest, AFailingRandomSourceStopsTheProgram) {
    // The threadsafe style runs the dying call in a newly started child process instead of a fork
    // of the running one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A non-zero status from the random source ends the program, and the message carries that
    // status.
    EXPECT_DEATH(QRVAuthenticationManager::randomNonceString(32, [](quint8&) { return -25300; }),
                 "Unable to generate nonce. SecRandomCopyBytes failed with OSStatus -25300");
}

class AuthenticationManagerTest : public CloudManagersTest {
protected:
    // Asks the fake identity provider for a token bound to this Facebook ID, the name and an
    // address built from the ID. Only tokens issued this way get through sign-in; the forged-token
    // case below depends on that.
    QString issueToken(const QString& facebookID, const QString& name) {
        return services->identityProvider().issueFacebookToken(
            {facebookID, name, facebookID + "@example.com"});
    }
    // A result that is not cancelled (the first field is true only in the cancelled case), with a
    // token and both permissions granted.
    static social::FacebookLoginResult loggedIn(const QString& token, const QString& facebookID) {
        return {false,
                social::FacebookAccessToken{token, facebookID, {"public_profile", "email"}},
                {"public_profile", "email"}};
    }
    // Waits for the first answer, then 20 ms more so a duplicate would arrive, and expects exactly
    // one call. It returns a copy for reading the outcome.
    SignInAnswer waitForAnswer(SignInAnswer& answer) {
        EXPECT_TRUE(waitFor([&] { return answer.calls > 0; }));
        QTest::qWait(20); // a second call would come now
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }

    // The sheet of a running Apple request: a new test account, or the cancel button.
    void createAppleAccount(const QString& name) {
        // The sheet opens asynchronously, so the field is awaited before it is filled.
        ASSERT_TRUE(waitFor([&] { return findField("signInNameField") != nullptr; }));
        QLineEdit* field = findField("signInNameField");
        ASSERT_TRUE(field);
        field->setText(name);
        QAbstractButton* create = findButton("signInCreateButton");
        // The test requires the create button to be enabled once a name is typed.
        ASSERT_TRUE(create && create->isEnabled());
        tap(create);
    }
    void cancelSheet() {
        ASSERT_TRUE(waitFor([&] { return findButton("signInCancelButton") != nullptr; }));
        tap(findButton("signInCancelButton"));
    }
    // The sheet's button of an account made before.
    void chooseAccount(const QString& name) {
        // The cancel button shows that the sheet is up, with its account buttons.
        ASSERT_TRUE(waitFor([&] { return findButton("signInCancelButton") != nullptr; }));
        // Takes the first visible account button whose text begins with the name; the test fails
        // if none matches.
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>("signInAccountButton"))
            if (b->isVisible() && b->text().startsWith(name))
                return tap(b);
        FAIL() << "no account " << name.toStdString();
    }
    // Only visible widgets count, so a hidden widget with the same name is passed over.
    QLineEdit* findField(const QString& name) const {
        for (QLineEdit* f : window->findChildren<QLineEdit*>(name))
            if (f->isVisible())
                return f;
        return nullptr;
    }
    QAbstractButton* findButton(const QString& name) const {
        for (QAbstractButton* b : window->findChildren<QAbstractButton*>(name))
            if (b->isVisible())
                return b;
        return nullptr;
    }

    // Each test gets a fresh manager, so no nonce or callback carries over from one test to the
    // next.
    QRVAuthenticationManager manager;
};

TEST_F(AuthenticationManagerTest, FacebookAnswersWithTheirCodes) {
    const QString lanToken = issueToken("1000000000000001", "Nguyễn Lan");
    // result and error are passed straight to handleFacebookLogin; before arms the service
    // switches first.
    struct Case {
        const char* name;
        std::optional<social::FacebookLoginResult> result;
        std::optional<social::SocialError> error;
        std::function<void()> before;
        QString outcome;
    };
    const social::SocialError failed(social::SocialError::Code::Network,
                                     "The Internet connection appears offline.");
    // The cases share service state and run in order: "account service offline" leaves the service
    // offline, and only the "signed in" case turns it back on.
    const std::vector<Case> cases{
        {"no result", std::nullopt, std::nullopt, {}, codeText(Code::errorGeneral)},
        {"an error", loggedIn(lanToken, "1000000000000001"), failed, {}, codeText(Code::errorGeneral)},
        {"cancelled",
         social::FacebookLoginResult{true, std::nullopt, {}},
         std::nullopt,
         {},
         codeText(Code::facebookUserCancel)},
        {"no access token",
         social::FacebookLoginResult{false, std::nullopt, {}},
         std::nullopt,
         {},
         codeText(Code::errorGeneral)},
        {"profile request fails", loggedIn(lanToken, "1000000000000001"), std::nullopt,
         [&] { services->socialLogin().switches().failNextCall(); }, codeText(Code::errorGeneral)},
        {"token the provider never issued",
         loggedIn("EAA-forged", "1000000000000001"),
         std::nullopt,
         {},
         codeText(Code::errorGeneral)},
        {"account service refuses", loggedIn(lanToken, "1000000000000001"), std::nullopt,
         [&] { services->accounts().switches().failNextCall(); }, codeText(Code::firSignInFacebookFailed)},
        {"account service offline", loggedIn(lanToken, "1000000000000001"), std::nullopt,
         [&] { services->accounts().switches().setOffline(true); }, codeText(Code::firSignInFacebookFailed)},
        {"signed in", loggedIn(lanToken, "1000000000000001"), std::nullopt,
         [&] { services->accounts().switches().setOffline(false); }, "signed in"},
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        SignInAnswer answer;
        manager.handleFacebookLogin(c.result, c.error, answer.completion());
        EXPECT_EQ(waitForAnswer(answer).outcome(), c.outcome) << c.name;
        // Nobody is signed in by a failure.
        EXPECT_EQ(bool(services->accounts().currentUser()), c.outcome == "signed in") << c.name;
    }
    // The last case signed in, so its user remains.
    const auto user = services->accounts().currentUser();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->displayName(), "Nguyễn Lan");
    EXPECT_EQ(user->providerID(), cloud::Credential::facebookProviderID);

    // A failed profile request never reaches the account service: its pending failure is still unused.
    services->accounts().switches().failNextCall();
    services->socialLogin().switches().failNextCall();
    SignInAnswer profileFailed;
    manager.handleFacebookLogin(loggedIn(lanToken, "1000000000000001"), std::nullopt,
                                profileFailed.completion());
    EXPECT_EQ(waitForAnswer(profileFailed).outcome(), codeText(Code::errorGeneral));
    EXPECT_TRUE(services->accounts().switches().takeFailNext());
}

TEST_F(AuthenticationManagerTest, AppleSignInThroughTheSheet) {
    // No nonce exists before the first Apple request; the request draws one of 32 characters.
    EXPECT_FALSE(manager._currentNonce);
    SignInAnswer created;
    manager.signInWithApple(nullptr, created.completion());
    ASSERT_TRUE(manager._currentNonce);
    EXPECT_EQ(manager._currentNonce->size(), 32);
    createAppleAccount("Minh");
    EXPECT_EQ(waitForAnswer(created).outcome(), "signed in");
    // The stored completion is cleared once it has answered.
    EXPECT_FALSE(manager._currentAppleIDCallbackBlock);
    ASSERT_TRUE(services->accounts().currentUser());
    EXPECT_EQ(services->accounts().currentUser()->providerID(), cloud::Credential::appleProviderID);
    // The full name Apple hands over at the first authorisation names the account, so nobody asks again.
    EXPECT_EQ(created.user->displayName, "Minh");
    EXPECT_TRUE(QRVUser::isSignedIn());
    // signOut reports success as a bool.
    EXPECT_TRUE(manager.signOut());

    struct Case {
        const char* name;
        std::function<void()> before;
        std::function<void()> person;
    };
    // Each case must end with firSignInAppleIDFailed and nobody signed in.
    const std::vector<Case> cases{
        {"the person cancels", {}, [&] { cancelSheet(); }},
        {"the provider fails", [&] { services->socialLogin().switches().failNextCall(); },
         [&] { createAppleAccount("Hà"); }},
        {"the account service refuses", [&] { services->accounts().switches().failNextCall(); },
         [&] { createAppleAccount("Tuấn"); }},
    };
    for (const Case& c : cases) {
        if (c.before)
            c.before();
        SignInAnswer answer;
        // Every request draws a new nonce, so this one must differ from the previous request's.
        const std::optional<QString> previousNonce = manager._currentNonce;
        manager.signInWithApple(nullptr, answer.completion());
        EXPECT_NE(manager._currentNonce, previousNonce) << c.name;
        c.person();
        EXPECT_EQ(waitForAnswer(answer).outcome(), codeText(Code::firSignInAppleIDFailed)) << c.name;
        EXPECT_FALSE(services->accounts().currentUser()) << c.name;
    }

    // Later authorisations hand over no name: an account keeps its own, and one whose first sign-in failed
    // (its name lost with it) comes without one, for the sign-in screens to ask.
    struct Again {
        const char* account;
        std::optional<QString> displayName;
    };
    // "Tuấn" was created in the sheet during the failing case above, so an account exists, but it
    // has no name.
    for (const Again& again : {Again{"Minh", QString("Minh")}, Again{"Tuấn", std::nullopt}}) {
        SignInAnswer answer;
        manager.signInWithApple(nullptr, answer.completion());
        chooseAccount(again.account);
        EXPECT_EQ(waitForAnswer(answer).outcome(), "signed in") << again.account;
        ASSERT_TRUE(answer.user) << again.account;
        EXPECT_EQ(answer.user->displayName, again.displayName) << again.account;
        // Here isSignedIn is true exactly when the user has a display name.
        EXPECT_EQ(QRVUser::isSignedIn(), again.displayName.has_value()) << again.account;
        EXPECT_TRUE(manager.signOut());
    }
}

TEST_F(AuthenticationManagerTest, EveryAppleRequestIsAnsweredOnce) {
    // Before any request there is no nonce to sign in with.
    SignInAnswer early;
    // With no Apple request made there is no nonce, so a token alone is refused.
    manager.signIn("header.claims.signature", early.completion());
    EXPECT_EQ(waitForAnswer(early).outcome(), codeText(Code::firSignInAppleIDFailed));

    // A second request while the first one's sheet is up: the first is answered as replaced, the second as
    // refused by the busy sheet; finishing the old sheet afterwards signs nobody in.
    SignInAnswer first, second;
    manager.signInWithApple(nullptr, first.completion());
    ASSERT_TRUE(waitFor([&] { return findButton("signInCancelButton") != nullptr; }));
    // The second request passes the window as the sheet's parent, where the first passed nullptr.
    manager.signInWithApple(window.get(), second.completion());
    EXPECT_EQ(waitForAnswer(first).outcome(), codeText(Code::firSignInAppleIDFailed));
    EXPECT_EQ(waitForAnswer(second).outcome(), codeText(Code::firSignInAppleIDFailed));
    createAppleAccount("Lan");
    // Waits for the old sheet to close, then 50 ms more for any late second answer.
    ASSERT_TRUE(waitFor([&] { return !findButton("signInCancelButton"); }));
    QTest::qWait(50);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_FALSE(services->accounts().currentUser());

    // An identity token that is no UTF-8 text.
    SignInAnswer badToken;
    // Installs a completion directly, without a request, so the token decoding is tested alone.
    manager._currentAppleIDCallbackBlock = badToken.completion();
    // The token bytes are not valid UTF-8, so no token text can be made from them.
    manager.authorizationDidComplete(
        {"001234.abc.0001", QByteArray("\xff\xfe\xfd"), std::nullopt, std::nullopt});
    EXPECT_EQ(waitForAnswer(badToken).outcome(), codeText(Code::firSignInAppleIDFailed));
}

TEST_F(AuthenticationManagerTest, DisplayNameAndSignOutReportTheirResult) {
    // The counters live on the heap and are shared with the completion, so they stay valid even if
    // it runs after updateDisplayName returns.
    auto rename = [&](const std::optional<QString>& name) {
        auto calls = std::make_shared<int>(0);
        auto result = std::make_shared<bool>(false);
        manager.updateDisplayName(name, [calls, result](bool ok) {
            ++*calls;
            *result = ok;
        });
        // The completion must not run before updateDisplayName returns.
        EXPECT_EQ(*calls, 0) << "answered before the call returned";
        EXPECT_TRUE(waitFor([&] { return *calls > 0; }));
        QTest::qWait(20);
        EXPECT_EQ(*calls, 1);
        return *result;
    };
    EXPECT_FALSE(rename(QString("Lan"))); // nobody signed in

    signIn("1000000000000004", "Tạm");
    EXPECT_TRUE(rename(QString("  Lan Anh ")));
    // The name is stored as typed, with its surrounding spaces.
    EXPECT_EQ(services->accounts().currentUser()->displayName(), "  Lan Anh "); // as typed
    services->accounts().switches().failNextCall();
    EXPECT_FALSE(rename(QString("Khác")));
    // A refused rename leaves the previous name in place.
    EXPECT_EQ(services->accounts().currentUser()->displayName(), "  Lan Anh ");

    services->accounts().switches().failNextCall();
    // A failed sign-out reports false and leaves the user signed in.
    EXPECT_FALSE(manager.signOut());
    EXPECT_TRUE(services->accounts().currentUser());
    EXPECT_TRUE(manager.signOut());
    EXPECT_FALSE(services->accounts().currentUser());
    EXPECT_FALSE(QRVUser::isSignedIn());
}

} // namespace
