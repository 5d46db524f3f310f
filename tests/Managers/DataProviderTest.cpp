// The signed-in and administrator rules, the account deletion request and list reads with a cursor.
#include "CloudManagersTestSupport.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"

namespace cloud = platform::cloud;

namespace {

// The smallest pageable record: its documents' identifiers.
struct PageRecord : QRVCloudRecordProtocol {
    PageRecord() = default;
    // Keeps the snapshot as well as the identifier, because a page read resumes after a cursor's
    // snapshot; a default-built record has neither, which the built cursor further down relies on.
    explicit PageRecord(const cloud::DocumentSnapshot& document) {
        documentID = document.id();
        documentSnapshot = document;
    }
};

// Every account here has the provider "facebook.com" and an empty fourth value, so only the
// identifier and the display name differ from case to case.
std::shared_ptr<cloud::User> account(const QString& uid, std::optional<QString> name) {
    return std::make_shared<cloud::User>(uid, "facebook.com", std::move(name), std::nullopt);
}

// A display name counts only if something other than white space is left after trimming: "  Lan  "
// passes, while a tab, a line feed and a lone no-break space (U+00A0) all fail like an empty or
// missing name.
TEST(AccountRules, SignedInNeedsADisplayNameTheServiceTakes) {
    struct Case {
        const char* name;
        std::optional<QString> displayName;
        bool signedIn;
    };
    const Case cases[] = {
        {"no name", std::nullopt, false},
        {"empty name", QString(""), false},
        {"only spaces", QString("   "), false},
        {"letters between spaces", QString("  Lan  "), true},
        {"one tab", QString("\t"), false},
        {"a line feed", QString("\n"), false},
        {"no-break space", QString(QChar(0x00A0)), false},
    };
    // Each case uses the same identifier, so the display name alone decides the answer.
    for (const Case& c : cases)
        EXPECT_EQ(QRVUser::isSignedIn(account("Ab3dEf6hIj9kLm2nOp5qRs8tUv1w", c.displayName)), c.signedIn)
            << c.name;
    // No user at all is never signed in, and the call must not dereference the null pointer.
    EXPECT_FALSE(QRVUser::isSignedIn(nullptr));
}

// The match is exact on the whole identifier: a change of case, one trailing space, or only the
// first 27 characters of a listed identifier each fail.
TEST(AccountRules, AdministratorsAreTheListedIdentifiersExactly) {
    const QStringList admins = kQRVAdminUserIDs();
    // Stops here if the list does not have exactly two entries, so admins[0] and admins[1] below
    // stay in range.
    ASSERT_EQ(admins.size(), 2);
    struct Case {
        const char* name;
        QString uid;
        bool administrator;
    };
    const Case cases[] = {
        {"first", admins[0], true},
        {"second", admins[1], true},
        {"first in lower case", admins[0].toLower(), false},
        {"first in upper case", admins[0].toUpper(), false},
        {"first with a space", admins[0] + " ", false},
        {"a prefix of the first", admins[0].left(27), false},
        {"someone else", "Ab3dEf6hIj9kLm2nOp5qRs8tUv1w", false},
    };
    for (const Case& c : cases) {
        const auto live = account(c.uid, QString("Admin"));
        // The QRVUser is made from a live account, the same way the managers make theirs.
        EXPECT_EQ(QRVUser::isAdministrator(QRVUser::fromFirUser(live)), c.administrator) << c.name;
    }
    EXPECT_FALSE(QRVUser::isAdministrator(nullptr));
    // A user whose session has ended is nobody's administrator, even with the right identifier.
    auto ended = account(admins[0], QString("Admin"));
    // After this, ended is the only owner the test still holds; resetting it is expected to turn
    // the administrator rule false, so a QRVUser must not keep a dead session alive.
    const auto user = QRVUser::fromFirUser(ended);
    ended.reset();
    EXPECT_FALSE(QRVUser::isAdministrator(user));
}

class DataProviderTest : public CloudManagersTest {};

// The static rules carry no stored state: each call reads the shared account service, so a change
// made through the service shows at once without another sign-in.
TEST_F(DataProviderTest, RulesAskTheAccountServiceAtEachCall) {
    EXPECT_FALSE(QRVUser::currentUser());
    EXPECT_FALSE(QRVUser::isSignedIn());
    EXPECT_FALSE(QRVUser::isAdminUser());

    signIn("1000000000000001", "Lan");
    EXPECT_TRUE(QRVUser::isSignedIn());
    EXPECT_FALSE(QRVUser::isAdminUser());
    // Clearing the display name on the service turns the signed-in rule false straight away.
    setDisplayName(std::nullopt);
    EXPECT_FALSE(QRVUser::isSignedIn()); // nothing was cached

    // Creates the account under the second listed identifier with the Facebook ID "fb-admin", so
    // the sign-in below lands on an administrator without any client setting that identifier.
    ASSERT_TRUE(services->accounts().createAccount(
        kQRVAdminUserIDs()[1], cloud::Credential::facebookProviderID, "fb-admin", QString("Quản trị")));
    signIn("fb-admin", "Quản trị");
    EXPECT_TRUE(QRVUser::isAdminUser());
    // A successful sign-out gives an empty result, as the console calls do, and with no current
    // user the administrator rule turns false.
    EXPECT_FALSE(services->accounts().signOut());
    EXPECT_FALSE(QRVUser::isAdminUser());

    // With the shared instance dropped, both rules must answer false rather than reach services
    // that are gone.
    cloud::CloudServices::resetShared(); // no services at all: nobody
    EXPECT_FALSE(QRVUser::isSignedIn());
    EXPECT_FALSE(QRVUser::isAdminUser());
}

TEST_F(DataProviderTest, AccountDeletionIsRecordedForTheSignedInPerson) {
    struct Answer {
        int calls = 0;
        bool success = false;
    };
    // The same checks run for every request: the completion must not run before
    // requestAccountDeletion returns, must then arrive, and must not run a second time during the
    // extra 20 ms wait.
    auto request = [&](Answer& answer) {
        QRVDataProviderManager::requestAccountDeletion([&answer](bool success) {
            ++answer.calls;
            answer.success = success;
        });
        EXPECT_EQ(answer.calls, 0) << "answered before the call returned";
        EXPECT_TRUE(waitFor([&] { return answer.calls > 0; }));
        QTest::qWait(20);
        EXPECT_EQ(answer.calls, 1);
    };

    // Signed out: nothing is sent and the answer is false.
    Answer signedOut;
    request(signedOut);
    EXPECT_FALSE(signedOut.success);
    EXPECT_TRUE(documents("AccountDeleteRequest").empty());
    // When signed out, nothing is written to the log either.
    EXPECT_TRUE(home.logLines().isEmpty());

    const auto user = signIn("1000000000000002", "Minh");
    Answer stored;
    request(stored);
    EXPECT_TRUE(stored.success);
    const auto requests = documents("AccountDeleteRequest");
    ASSERT_EQ(requests.size(), 1u);
    const cloud::DocumentSnapshot& document = requests.front();
    // The stored request has exactly two fields, the person's uid and the date.
    EXPECT_EQ(document.data().size(), 2u);
    EXPECT_EQ(document.value("userID")->text(), user->uid());
    ASSERT_TRUE(document.value("date")->timestamp()); // the server's clock, set when stored
    // The date is the service's own timestamp, so it only has to fall within 60 seconds of the
    // local clock.
    EXPECT_LE(qAbs(document.value("date")->timestamp()->toDateTime().secsTo(QDateTime::currentDateTimeUtc())),
              60);
    // The success line is the fixed text "DOCUMENTSTORE --> Request success " followed by the new
    // document's identifier.
    EXPECT_EQ(home.logLines().last(), "DOCUMENTSTORE --> Request success " + document.id());

    // Refused by the service: false, and the error's description alone in the log.
    services->documents().switches().failNextCall(
        cloud::CloudError(cloud::CloudError::Code::PermissionDenied, "Missing or insufficient permissions."));
    Answer refused;
    request(refused);
    EXPECT_FALSE(refused.success);
    // On refusal only the error's description is logged, with no prefix.
    EXPECT_EQ(home.logLines().last(), "Missing or insufficient permissions.");
    services->documents().switches().setOffline(true);
    Answer offline;
    request(offline);
    EXPECT_FALSE(offline.success);
    // Neither the refused nor the offline request stored anything, so the single request from
    // before is still the only one.
    EXPECT_EQ(documents("AccountDeleteRequest").size(), 1u);
}

TEST_F(DataProviderTest, ListReadsPageAfterTheCursorsSnapshot) {
    const auto now = QDateTime::currentDateTimeUtc();
    // Gives a time m minutes before now; a negative m lies in the future, so at(-60) is an hour
    // ahead.
    auto at = [&](int minutesAgo) { return cloud::Timestamp::fromDateTime(now.addSecs(-60 * minutesAgo)); };
    std::vector<std::pair<QString, cloud::Fields>> seed;
    for (int i = 1; i <= 5; ++i)
        seed.push_back(
            {QString("n%1").arg(i), {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", at(i)}}});
    // These three are ruled out by the public filters (a status other than 1, not iOS, and a
    // publish time in the future); only n1 to n5, at 1 to 5 minutes ago, can ever be listed.
    seed.push_back({"hidden", {{"publishStatus", 2}, {"isiOS", true}, {"publishAt", at(1)}}});
    seed.push_back({"android", {{"publishStatus", 1}, {"isiOS", false}, {"publishAt", at(1)}}});
    seed.push_back({"future", {{"publishStatus", 1}, {"isiOS", true}, {"publishAt", at(-60)}}});
    ASSERT_FALSE(services->console().set("Notifications", seed));

    // Newest first, two at a time: n1 n2, then n3 n4, then n5, then nothing.
    const cloud::Query page = QRVDataProviderManager::withPublicContentFilters(cloud::Query("Notifications"))
                                  .orderBy("publishAt", cloud::Query::Direction::Descending)
                                  .limit(2);
    struct Answer {
        int calls = 0;
        bool success = false;
        // The list stays empty (nullopt) when the read fails; a read that succeeds past the end
        // gives an empty vector instead, and the checks below tell the two apart.
        std::optional<std::vector<std::shared_ptr<PageRecord>>> records;
        QStringList ids() const {
            QStringList list;
            for (const auto& r : records.value_or(std::vector<std::shared_ptr<PageRecord>>{}))
                list << r->documentID.value_or("?");
            return list;
        }
    };
    auto read = [&](const QRVCloudRecordProtocol* cursor) {
        // The answer is shared with the completion, so a completion that arrives late still writes
        // to memory that is alive.
        auto answer = std::make_shared<Answer>();
        QRVDataProviderManager::getRecords<PageRecord>(page, cursor, cloud::Source::Default,
                                                       [answer](bool success, auto records) {
                                                           ++answer->calls;
                                                           answer->success = success;
                                                           answer->records = std::move(records);
                                                       });
        EXPECT_TRUE(waitFor([&] { return answer->calls > 0; }));
        EXPECT_EQ(answer->calls, 1);
        return *answer;
    };

    const Answer first = read(nullptr);
    ASSERT_TRUE(first.success);
    EXPECT_EQ(first.ids(), QStringList({"n1", "n2"}));
    // The cursor is the last record of the page before, which carries its snapshot.
    const Answer second = read(first.records->back().get());
    EXPECT_EQ(second.ids(), QStringList({"n3", "n4"}));
    const Answer last = read(second.records->back().get());
    EXPECT_EQ(last.ids(), QStringList({"n5"}));
    const Answer after = read(last.records->back().get());
    EXPECT_TRUE(after.success);
    // Reading past the last page succeeds with an empty list rather than failing.
    EXPECT_TRUE(after.records && after.records->empty());

    // A record the program built has no snapshot: the read starts at the top.
    PageRecord built;
    built.documentID = "n4";
    // A cursor that has an identifier but no snapshot is ignored, so the read starts again from n1
    // instead of after n4.
    EXPECT_EQ(read(&built).ids(), QStringList({"n1", "n2"}));

    services->documents().switches().failNextCall();
    const Answer failed = read(nullptr);
    // A failed read answers false with no list at all, and leaves a line in the log.
    EXPECT_FALSE(failed.success);
    EXPECT_FALSE(failed.records);
    EXPECT_FALSE(home.logLines().isEmpty());
}

TEST_F(DataProviderTest, AddsAnswerOnceWithTheirSuccessLine) {
    int calls = 0;
    std::optional<QString> id;
    signIn("1000000000000003", "Hà");
    // The third argument is the log prefix: on success the line is "DOCUMENTSTORE --> Created "
    // followed by the 20-character identifier the service generated.
    QRVDataProviderManager::addDocument("UserFeedbacks", {{"content", "Ứng dụng tốt"}}, "Created ",
                                        [&](bool success, std::optional<QString> documentID) {
                                            ++calls;
                                            // The identifier is kept only on success, so a failure
                                            // leaves id empty.
                                            id = success ? documentID : std::nullopt;
                                        });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    ASSERT_TRUE(id);
    EXPECT_EQ(id->size(), 20);
    EXPECT_EQ(home.logLines().last(), "DOCUMENTSTORE --> Created " + *id);

    // A collection the rules do not open: failure, nothing stored.
    calls = 0;
    // "Offers" is not a collection the app rules let a client write, so the add fails and no
    // identifier comes back.
    QRVDataProviderManager::addDocument("Offers", {{"title", "Ưu đãi"}}, "Created ",
                                        [&](bool success, std::optional<QString> documentID) {
                                            ++calls;
                                            id = success ? documentID : std::nullopt;
                                        });
    ASSERT_TRUE(waitFor([&] { return calls > 0; }));
    EXPECT_FALSE(id);
    // Waits a little longer to make sure the failure is answered only once.
    QTest::qWait(20);
    EXPECT_EQ(calls, 1);
}

} // namespace
