/*
 * Tests of cloud::AccountService run through a CloudServices instance inside a TestHome. They
 * cover Facebook and Apple sign-in with tokens from the built-in IdentityProvider, the session
 * lasting across new CloudServices instances, sign-out, display name writes and refused
 * credentials. Within one test, instances made one after another are expected to see what an
 * earlier one stored, which is how a restart is staged. The signIn and setDisplayName helpers
 * below make each asynchronous call and spin the event loop through runUntil, so a test gets a
 * plain value to check.
 */
#include "Platform/Cloud/AccountService.h"
#include "CloudTestSupport.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "support/DisplayNames.h"
#include "support/TestHome.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace cloudtest;
using cloud::Credential;
using cloud::IdentityProvider;

namespace {

// Holds what one signIn completion delivered; arrived tells a wait that timed out apart from a
// completion that brought neither error nor user.
struct SignInAnswer {
    bool arrived = false;
    std::optional<cloud::CloudError> error;
    std::shared_ptr<cloud::User> user;
};

// The callback writes into the local answer by reference while runUntil spins the event loop; if
// the 5000 ms default timeout passes first, the answer returns with arrived false and both other
// fields empty.
SignInAnswer signIn(cloud::AccountService& accounts, const Credential& credential) {
    SignInAnswer answer;
    accounts.signIn(credential, [&](auto error, auto user) {
        answer.arrived = true;
        answer.error = std::move(error);
        answer.user = std::move(user);
    });
    runUntil([&] { return answer.arrived; });
    return answer;
}

// Goes through waitWrite so a test can read ok() or code(); std::nullopt asks to clear the name,
// which DisplayNameLimitsAndSwitches checks by finding displayName() empty afterwards.
WriteAnswer setDisplayName(cloud::AccountService& accounts, const std::optional<QString>& name) {
    return waitWrite([&](auto completion) { accounts.updateDisplayName(name, std::move(completion)); });
}

// The Apple tokens below are issued with sha256Hex of this value while the credential carries the
// value itself, and the refused cases expect sign-in to fail unless the raw nonce hashes to the
// one in the token.
const QString kRawNonce = "0123456789ABCDEFGHIJKLMNOPQRSTUV";

// Three CloudServices are made in turn in one TestHome: the second stands for a restart and must
// restore the same user with the name set earlier, and the third, made after signOut, must restore
// nobody.
TEST(AccountServiceTest, FacebookSessionLivesUntilSignOutAcrossRestarts) {
    TestHome home;
    QString uid;
    {
        cloud::CloudServices services;
        EXPECT_FALSE(services.accounts().currentUser());
        const QString token =
            services.identityProvider().issueFacebookToken({"fb-7", "Lan", "lan@example.com"});
        const auto answer = signIn(services.accounts(), Credential::facebook(token));
        ASSERT_TRUE(answer.arrived && !answer.error && answer.user);
        // The uid must be exactly 28 ASCII letters or digits, so it is the service's own
        // identifier and not the subject "fb-7".
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{28}$").match(answer.user->uid()).hasMatch());
        EXPECT_EQ(answer.user->displayName(), "Lan");
        EXPECT_EQ(answer.user->providerID(), Credential::facebookProviderID);
        EXPECT_EQ(services.accounts().currentUser(), answer.user);
        uid = answer.user->uid();

        // The same person signing in again gets the same account.
        const QString again = services.identityProvider().issueFacebookToken({"fb-7", "Lan", ""});
        // The new token has an empty email, so finding the same uid shows the account is matched
        // without relying on the email.
        EXPECT_EQ(signIn(services.accounts(), Credential::facebook(again)).user->uid(), uid);

        const auto user = services.accounts().currentUser();
        ASSERT_TRUE(setDisplayName(services.accounts(), QString("Lan Anh")).ok());
        EXPECT_EQ(user->displayName(), "Lan Anh"); // the live user object changes
    }
    std::weak_ptr<cloud::User> weak;
    {
        cloud::CloudServices restarted;
        ASSERT_TRUE(restarted.accounts().currentUser());
        EXPECT_EQ(restarted.accounts().currentUser()->uid(), uid);
        EXPECT_EQ(restarted.accounts().currentUser()->displayName(), "Lan Anh");
        weak = restarted.accounts().currentUser();
        // signOut returns false here but true when a failure was injected (see
        // DisplayNameLimitsAndSwitches), so false means it succeeded.
        EXPECT_FALSE(restarted.accounts().signOut());
        EXPECT_FALSE(restarted.accounts().currentUser());
        EXPECT_TRUE(weak.expired()); // references held by records die with the session
        // Once signed out, a name write is refused with Unauthenticated rather than applied to
        // nobody.
        EXPECT_EQ(setDisplayName(restarted.accounts(), QString("Ai")).code(), Code::Unauthenticated);
    }
    cloud::CloudServices afterSignOut;
    EXPECT_FALSE(afterSignOut.accounts().currentUser());
}

// Every byte the service keeps in its folder.
QByteArray serviceFolderBytes() {
    // Concatenates every regular file under the folder, subdirectories included, so a token is
    // found even inside the database file; a file that fails to open adds nothing.
    QByteArray all;
    QDirIterator it(cloud::CloudServices::resolveFolder({}), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// The service keeps an account as its identifier, provider and subject: no access token of the provider
// stays in its folder after the sign-in it served, and one an earlier version stored goes when its file
// opens.
TEST(AccountServiceTest, NoProviderAccessTokenIsKept) {
    TestHome home;
    const QString folder = cloud::CloudServices::resolveFolder({});
    // A token written straight into the database file; the test checks that its bytes are gone
    // from the folder once CloudServices opens that file.
    const QByteArray earlierToken = "EAAearlierVersionTokenOfTheFacebookStandIn0123456789abcdefghijk";
    {
        // A file as an earlier version left it: its tokens in a table of their own.
        QDir().mkpath(folder);
        // ServiceDatabase opens cloud.sqlite before any CloudServices exists, and a
        // facebook_tokens table gets one row holding the token.
        cloud::ServiceDatabase earlier(QDir(folder).filePath("cloud.sqlite"));
        ASSERT_TRUE(earlier.isOpen());
        auto table = earlier.statement(
            "CREATE TABLE facebook_tokens(token TEXT NOT NULL PRIMARY KEY, user_id TEXT NOT NULL, name TEXT, "
            "email TEXT, expires INTEGER NOT NULL, permissions TEXT NOT NULL DEFAULT '')");
        ASSERT_TRUE(table && table->run());
        auto row = earlier.statement("INSERT INTO facebook_tokens VALUES(?1, 'fb-9', 'Lan', '', 99999999999, "
                                     "'public_profile')");
        ASSERT_TRUE(row && row->bind(1, QString::fromLatin1(earlierToken)).run());
    }
    // Confirms the token really reached the disk, so its absence later is the service's doing.
    ASSERT_TRUE(serviceFolderBytes().contains(earlierToken));
    QString token;
    {
        cloud::CloudServices services;
        ASSERT_TRUE(services.isAvailable()) << "the earlier file still opens";
        EXPECT_FALSE(services.accounts().currentUser());
        // Merely opening the services must remove the token; no sign-in has happened yet.
        EXPECT_FALSE(serviceFolderBytes().contains(earlierToken));
        // The row that was found must not let that token sign in either.
        EXPECT_FALSE(signIn(services.accounts(), Credential::facebook(earlierToken)).user);

        token = services.identityProvider().issueFacebookToken({"fb-9", "Lan", "lan@example.com"});
        const auto answer = signIn(services.accounts(), Credential::facebook(token));
        ASSERT_TRUE(answer.user);
        // The provider knows the fresh token in memory, while none of its bytes reach the folder,
        // either while services is alive or after it is destroyed.
        EXPECT_EQ(services.identityProvider().facebookProfile(token)->name, "Lan")
            << "the provider knows its token while the program runs";
        EXPECT_FALSE(serviceFolderBytes().contains(token.toUtf8()));
    }
    EXPECT_FALSE(serviceFolderBytes().contains(token.toUtf8()));
    cloud::CloudServices restarted;
    EXPECT_TRUE(restarted.accounts().currentUser()) << "the session needs no token";
    // The next instance's provider no longer knows the token, yet its session still restores the
    // user.
    EXPECT_FALSE(restarted.identityProvider().facebookProfile(token));
}

// Signs in and adds a second account, then edits session.json in two ways; each edited file must
// restore no user, while the untouched file does.
TEST(AccountServiceTest, AnEditedSessionFileSignsNobodyIn) {
    TestHome home;
    QString sessionPath;
    {
        cloud::CloudServices services;
        const QString token = services.identityProvider().issueFacebookToken({"fb-8", "Minh", ""});
        ASSERT_TRUE(signIn(services.accounts(), Credential::facebook(token)).user);
        sessionPath = QDir(cloud::CloudServices::resolveFolder({})).filePath("session.json");
        // The uid written into the session below belongs to a real account, so the refusal cannot
        // come from an unknown uid alone.
        services.accounts().createAccount("Qe4TnRb7YcLw0KxVa9SjHm3UoFz5", Credential::facebookProviderID,
                                          "fb-x", QString("Quản trị"));
    }
    QFile file(sessionPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonObject session = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    // Truncates session.json and writes the given object as JSON in its place.
    const auto rewrite = [&](const QJsonObject& object) {
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(object).toJson());
        file.close();
    };
    {
        cloud::CloudServices restarted; // the untouched file still signs in
        EXPECT_TRUE(restarted.accounts().currentUser());
    }
    session["uid"] = "Qe4TnRb7YcLw0KxVa9SjHm3UoFz5"; // another existing account, old signature
    rewrite(session);
    // Each temporary CloudServices reads session.json as it stands after the rewrite just before.
    EXPECT_FALSE(cloud::CloudServices().accounts().currentUser());
    rewrite(QJsonObject{{"uid", "Qe4TnRb7YcLw0KxVa9SjHm3UoFz5"}}); // no signature at all
    EXPECT_FALSE(cloud::CloudServices().accounts().currentUser());
}

// Signs in with an Apple token holding the SHA-256 hex of kRawNonce, then again for the same
// subject with a different nonce and no name in the credential.
TEST(AccountServiceTest, AppleSignInChecksTheNonce) {
    TestHome home;
    cloud::CloudServices services;
    auto& provider = services.identityProvider();
    // Checks sha256Hex against the well-known digest of "abc" before the test builds nonces with
    // it.
    EXPECT_EQ(IdentityProvider::sha256Hex("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    const QString token = provider.issueAppleIdentityToken("apple-001", "x@privaterelay.example",
                                                           IdentityProvider::sha256Hex(kRawNonce));
    const auto answer = signIn(services.accounts(), Credential::apple(token, kRawNonce));
    ASSERT_TRUE(answer.user) << (answer.error ? answer.error->localizedDescription().toStdString() : "");
    EXPECT_EQ(answer.user->providerID(), Credential::appleProviderID);
    EXPECT_FALSE(answer.user->displayName()); // Apple gives the service no name
    ASSERT_TRUE(setDisplayName(services.accounts(), QString("Minh")).ok());
    // This second token has an empty email and another nonce; it must resolve to the same account
    // and keep the name set after the first sign-in.
    const QString again =
        provider.issueAppleIdentityToken("apple-001", "", IdentityProvider::sha256Hex("another nonce"));
    const auto second = signIn(services.accounts(), Credential::apple(again, "another nonce"));
    ASSERT_TRUE(second.user);
    EXPECT_EQ(second.user->uid(), answer.user->uid());
    EXPECT_EQ(second.user->displayName(), "Minh");
}

// Each refused credential must produce an error and no user, and leave the earlier Facebook user
// as currentUser.
TEST(AccountServiceTest, RefusedCredentialsLeaveTheSessionAsItWas) {
    TestHome home;
    cloud::CloudServices services;
    const auto user = signInWithFacebook(services, "fb-1");
    ASSERT_TRUE(user);
    auto& provider = services.identityProvider();
    const QString apple =
        provider.issueAppleIdentityToken("apple-002", "", IdentityProvider::sha256Hex(kRawNonce));
    QString tampered = apple;
    // Index of the third character after the first dot, which lies in the token's second
    // dot-separated part; for a token beginning "xx.yyyy" the dot is at 2 and the index is 5.
    // Flipping that character between 'A' and 'B' alters the token without changing its length.
    const qsizetype claims = tampered.indexOf('.') + 3;
    tampered[claims] = tampered[claims] == 'A' ? 'B' : 'A';
    // Unknown and empty Facebook tokens; Apple nonces that differ from kRawNonce in the last
    // character, are empty, or equal its hash; an altered token; a string with one dot; and a
    // provider the service does not handle.
    const std::vector<std::pair<const char*, Credential>> cases = {
        {"unknown Facebook token", Credential::facebook("EAAnot-issued")},
        {"empty Facebook token", Credential::facebook("")},
        {"wrong raw nonce", Credential::apple(apple, "0123456789ABCDEFGHIJKLMNOPQRSTUW")},
        {"no raw nonce", Credential::apple(apple, "")},
        {"the hash itself as raw nonce", Credential::apple(apple, IdentityProvider::sha256Hex(kRawNonce))},
        {"tampered identity token", Credential::apple(tampered, kRawNonce)},
        {"not a token", Credential::apple("abc.def", kRawNonce)},
        {"unknown provider", Credential{"example.com", "token", ""}},
    };
    for (const auto& [label, credential] : cases) {
        const auto answer = signIn(services.accounts(), credential);
        EXPECT_TRUE(answer.arrived && answer.error && !answer.user) << label;
        EXPECT_EQ(services.accounts().currentUser(), user) << label;
    }
}

// A name is taken or refused the same way whichever road it comes by: the Facebook profile, the full name
// given to Apple at a first sign-in, a client calling the service itself, and the name an account holds from
// before (the maker's console, an earlier version) as the service writes it on what its owner posts. One that
// is refused names nobody; what of it can be kept is the name without what was refused. A name too long is
// refused whole from a client, and cut on the other roads.
TEST(AccountServiceTest, ANameIsTakenOrRefusedAlikeOnEveryRoad) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    auto& accounts = services.accounts();
    auto& provider = services.identityProvider();
    // Numbers each case so its Facebook, Apple and stored-account subjects are all fresh, and no
    // account one case named is met again by the next.
    int person = 0;
    for (const auto& [what, name, verdict, keep] : displaynames::cases()) {
        // kept is the name every road must end with: keep for a Taken verdict and no name
        // otherwise, even when keep holds what of a refused name survives.
        const std::optional<QString> kept =
            verdict == displaynames::Verdict::Taken ? std::optional(keep) : std::nullopt;
        // keptDisplayName is compared only for names within kMaxUnits; longer names still meet
        // kept through the sign-in roads.
        const bool tooLong = name.size() > displaynames::kMaxUnits;
        const std::string label = std::string(what) + ": " + name.toStdString();
        ++person;
        if (!tooLong)
            EXPECT_EQ(cloud::ServiceLimits::keptDisplayName(name), keep) << label;
        // Whatever keep is, displayNameFault must find nothing in it, so a kept name passes the
        // checks again.
        EXPECT_TRUE(keep.isEmpty() || !cloud::ServiceLimits::displayNameFault(keep))
            << label << ": kept, taken";

        const QString facebook = provider.issueFacebookToken({QString("fb-%1").arg(person), name, ""});
        const auto first = signIn(accounts, Credential::facebook(facebook));
        ASSERT_TRUE(first.user) << label;
        EXPECT_EQ(first.user->displayName(), kept) << label;

        // The write succeeds only for a taken name within the limit; either way the name held
        // afterwards equals kept, because the Facebook sign-in just before already set it.
        EXPECT_EQ(setDisplayName(accounts, name).ok(), kept.has_value() && !tooLong) << label;
        EXPECT_EQ(accounts.currentUser()->displayName(), kept) << label;

        // Apple's first sign-in, and a later one that would name an account still without a name.
        for (int time = 0; time < 2; ++time) {
            // Issued anew on each pass with an empty email; the name travels as the third argument
            // of Credential::apple, not inside the token.
            const QString apple = provider.issueAppleIdentityToken(QString("apple-%1").arg(person), "",
                                                                   IdentityProvider::sha256Hex(kRawNonce));
            const auto answer = signIn(accounts, Credential::apple(apple, kRawNonce, name));
            ASSERT_TRUE(answer.user) << label;
            EXPECT_EQ(answer.user->displayName(), kept) << label;
        }

        // An account that holds the name already: its comments carry it only when it is taken. (The store
        // keeps text as UTF-8, which holds no half character: that name cannot be held.)
        if (!QStringView(name).isValidUtf16())
            continue;
        // Prefix of 17 letters plus the person number padded to 11 digits gives a 28-character
        // uid; person 3 gives StoredNameAccount00000000003.
        const QString uid = QString("StoredNameAccount%1").arg(person, 11, 10, QChar('0'));
        const QString subject = QString("fb-stored-%1").arg(person);
        // The account is created holding the name exactly as the case gives it, so whatever
        // reaches the comment below comes from the service's own handling.
        ASSERT_TRUE(accounts.createAccount(uid, Credential::facebookProviderID, subject, name)) << label;
        ASSERT_TRUE(signInWithFacebook(services, subject)) << label;
        QString comment;
        // The posted user map carries only userID; the stored one is expected to gain displayName
        // from the account only when the name is taken.
        ASSERT_TRUE(add(services.documents(), "QuestionComments",
                        {{"questionID", 1}, {"content", "x"}, {"user", cloud::Fields{{"userID", uid}}}}, &comment)
                        .ok())
            << label;
        cloud::DocumentSnapshot stored;
        services.console().get("QuestionComments", comment, stored);
        const cloud::Fields* author = stored.data().at("user").map();
        ASSERT_TRUE(author) << label;
        // A missing displayName key counts as no name.
        EXPECT_EQ(author->contains("displayName") ? author->at("displayName").text() : std::nullopt, kept)
            << label;
    }
}

// Covers the 200-unit limit on client writes, clearing the name with std::nullopt, and the Offline
// and failNextCall switches.
TEST(AccountServiceTest, DisplayNameLimitsAndSwitches) {
    TestHome home;
    cloud::CloudServices services;
    auto& accounts = services.accounts();
    const auto user = signInWithFacebook(services, "fb-1", "Hoa");
    ASSERT_TRUE(user);
    // 201 units is InvalidArgument while 200 passes, so the limit includes 200.
    EXPECT_EQ(setDisplayName(accounts, QString(201, 'a')).code(), Code::InvalidArgument);
    EXPECT_TRUE(setDisplayName(accounts, QString(200, 'a')).ok());
    EXPECT_TRUE(setDisplayName(accounts, std::nullopt).ok());
    EXPECT_FALSE(user->displayName());

    // While offline, both a name write and a sign-in fail with Unavailable.
    accounts.switches().setOffline(true);
    EXPECT_EQ(setDisplayName(accounts, QString("x")).code(), Code::Unavailable);
    const QString token = services.identityProvider().issueFacebookToken({"fb-2", "Hai", ""});
    EXPECT_EQ(signIn(accounts, Credential::facebook(token)).error->code(), Code::Unavailable);
    accounts.switches().setOffline(false);
    // The injected failure is spent on the next call: signOut returns true and the user stays
    // signed in; the second signOut returns false and ends the session.
    accounts.switches().failNextCall();
    EXPECT_TRUE(accounts.signOut());
    EXPECT_EQ(accounts.currentUser(), user);
    EXPECT_FALSE(accounts.signOut());
    EXPECT_FALSE(accounts.currentUser());
}

} // namespace
