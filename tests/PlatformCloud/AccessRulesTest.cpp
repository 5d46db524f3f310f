/*
 * Exercises the document service's access rules through three clients on one service: one with no
 * session, a learner signed in through Facebook, and an administrator. SetUp seeds every
 * collection through the learner's console, which writes documents that the learner's own document
 * store is refused. stored() reads them back the same way, so checks see what actually landed.
 * Each test runs a table of labelled operations against one or more clients and expects
 * PermissionDenied, InvalidArgument, AlreadyExists or success, streaming the label into every
 * expectation so a failing row names itself. One test instead reads the administrator list from a
 * file in a service folder.
 */
#include "CloudTestSupport.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace cloudtest;
using cloud::Fields;
using cloud::Query;
using cloud::Source;
using cloud::Timestamp;
using cloud::Value;
using Dir = Query::Direction;

namespace {

// Owner of documents that belong to none of the three clients, so the learner is never their
// owner.
const QString kOther = "Zz9OtherUserIdentifier000001";

// Three clients on one service: nobody signed in, a learner and an administrator.
class AccessRulesTest : public ::testing::Test {
protected:
    // The learner signs in first so that `me` is known before documents owned by it are seeded;
    // any failed ASSERT here ends SetUp and fails the test before its body runs.
    void SetUp() override {
        me = signInWithFacebook(learner, "fb-learner")->uid();
        ASSERT_TRUE(signInAsAdministrator(admin));
        // Seeding goes through the console rather than documents(), so documents the rules would
        // refuse to the learner, such as notifications or a listing at status 11, can still be put
        // in place.
        auto& console = learner.console();
        // Three listings: "own" belongs to the learner at status 11, "pub" is another's listing at
        // status 1 with no reviews counted, and "waiting" is another's listing at status 11.
        ASSERT_FALSE(console.set("Businesses",
                                 {{"own",
                                   {{"userID", me},
                                    {"user", Fields{{"userID", me}}},
                                    {"name", "Trường A"},
                                    {"publishStatus", 11},
                                    {"isVerified", false},
                                    {"createAt", at(1)}}},
                                  {"pub", {{"userID", kOther}, {"publishStatus", 1}, {"reviewCount", 0}}},
                                  {"waiting", {{"userID", kOther}, {"publishStatus", 11}}}}));
        // Two reviews of "pub" at status 1, rated 4 and 2, and one at status 2 rated 5; the
        // statistics test expects only the first two to be counted, giving count 2 and total 6.
        ASSERT_FALSE(console.set(
            "Reviews",
            {{"mine", {{"userID", me}, {"businessID", "pub"}, {"rating", 4}, {"publishStatus", 1}}},
             {"theirs", {{"userID", kOther}, {"businessID", "pub"}, {"rating", 2}, {"publishStatus", 1}}},
             {"hidden", {{"userID", kOther}, {"businessID", "pub"}, {"rating", 5}, {"publishStatus", 2}}}}));
        // Single documents that the administrator-only operations read, edit or delete.
        ASSERT_FALSE(console.set("QuestionComments", "c1", {{"questionID", 1}, {"createAt", at(1)}}));
        ASSERT_FALSE(console.set("UserFeedbacks", "f1", {{"content", "Lỗi"}, {"createAt", at(1)}}));
        ASSERT_FALSE(console.set("Notifications", "n1",
                                 {{"title", "Tin"}, {"publishStatus", 1}, {"publishAt", at(1)}}));
        ASSERT_FALSE(console.set("PromotionAds", "p1", {{"publishStatus", 2}}));
        ASSERT_FALSE(console.set("AccountDeleteRequest", "d1", {{"userID", kOther}}));
    }

    // The result of get is ignored, so a missing document comes back as empty Fields; the deletion
    // check relies on that.
    Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        learner.console().get(collection, id, snapshot);
        return snapshot.data();
    }

    // Declared before the services, so it is constructed before them and destroyed after them.
    TestHome home;
    cloud::CloudServices guest{withAppRules()}; // made before anyone signs in, so it has no session
    cloud::CloudServices learner{withAppRules()};
    cloud::CloudServices admin{withAppRules()};
    QString me;
};

// Every row is tried as guest, then learner, then administrator, so denied writes meet the seeded
// document before the administrator's successful write changes or deletes it.
TEST_F(AccessRulesTest, AdministratorOnlyOperations) {
    using Operation = std::function<WriteAnswer(cloud::DocumentStore&)>;
    const std::vector<std::pair<const char*, Operation>> cases = {
        {"read all feedback",
         [](auto& s) {
             return query(s, Query("UserFeedbacks").orderBy("createAt", Dir::Descending).limit(30),
                          Source::Server);
         }},
        {"read one feedback", [](auto& s) { return get(s, "UserFeedbacks", "f1"); }},
        {"read deletion requests", [](auto& s) { return query(s, Query("AccountDeleteRequest")); }},
        {"list all comments",
         [](auto& s) { return query(s, Query("QuestionComments").orderBy("createAt", Dir::Descending)); }},
        {"list all businesses",
         [](auto& s) { return query(s, Query("Businesses").orderBy("createAt", Dir::Descending)); }},
        {"list all reviews",
         [](auto& s) { return query(s, Query("Reviews").orderBy("updateAt", Dir::Descending)); }},
        {"list all promotions",
         [](auto& s) { return query(s, Query("PromotionAds").orderBy("publishStatus")); }},
        {"read another's unpublished listing", [](auto& s) { return get(s, "Businesses", "waiting"); }},
        {"publish own listing",
         [](auto& s) {
             // Even the listing's owner may not publish it; only the administrator row is expected
             // to succeed.
             return update(s, "Businesses", "own", {{"publishStatus", 1}});
         }},
        {"change a promotion's status",
         [](auto& s) {
             return update(s, "PromotionAds", "p1", {{"publishStatus", 1}});
         }},
        {"edit a notification",
         [](auto& s) {
             return update(s, "Notifications", "n1", {{"title", "Sửa"}});
         }},
        {"delete a comment", [](auto& s) { return remove(s, "QuestionComments", "c1"); }},
        {"delete feedback", [](auto& s) { return remove(s, "UserFeedbacks", "f1"); }},
    };
    for (const auto& [label, operation] : cases) {
        EXPECT_EQ(operation(guest.documents()).code(), Code::PermissionDenied) << label;
        EXPECT_EQ(operation(learner.documents()).code(), Code::PermissionDenied) << label;
        EXPECT_TRUE(operation(admin.documents()).ok()) << label;
    }
    // The administrator's rows took effect: "own" is now at status 1 and the deleted comment reads
    // back empty.
    EXPECT_EQ(stored("Businesses", "own").at("publishStatus").integer(), 1);
    EXPECT_TRUE(stored("QuestionComments", "c1").empty());
}

// Only the learner and the administrator run these rows; the signed-out client is checked once,
// after the loop.
TEST_F(AccessRulesTest, PublicAndOwnReadsAreOpen) {
    using Read = std::function<WriteAnswer(cloud::DocumentStore&)>;
    const std::vector<std::pair<const char*, Read>> cases = {
        {"published listings",
         [](auto& s) { return query(s, Query("Businesses").whereEqualTo("publishStatus", 1)); }},
        {"own listings",
         [this](auto& s) {
             // The userID filter limits the query to the caller's own documents, which is what
             // sets it apart from listing all businesses, an administrator-only operation.
             return query(s, Query("Businesses")
                                 .whereEqualTo("userID", me)
                                 .whereNotEqualTo("publishStatus", 2)
                                 .orderBy("publishStatus"));
         }},
        {"own unpublished listing", [](auto& s) { return get(s, "Businesses", "own"); }},
        {"comments of a question",
         [](auto& s) { return query(s, Query("QuestionComments").whereEqualTo("questionID", 1)); }},
        {"one notification", [](auto& s) { return get(s, "Notifications", "n1"); }},
        {"a missing offer", [](auto& s) { return get(s, "Offers", "none"); }},
    };
    for (const auto& [label, read] : cases) {
        EXPECT_TRUE(read(learner.documents()).ok()) << label;
        EXPECT_TRUE(read(admin.documents()).ok()) << label;
    }
    // Someone else's own-listing read is not a public read.
    EXPECT_EQ(query(guest.documents(), Query("Businesses").whereEqualTo("userID", me)).code(),
              Code::PermissionDenied);
}

// One hour ahead is 3600 × 1 000 000 = 3 600 000 000 microseconds, more than a 32-bit int can
// hold, hence the LL suffix.
TEST_F(AccessRulesTest, UnpublishedContentIsForAdministratorsOnly) {
    const Timestamp future = Timestamp::fromMicroseconds(Timestamp::now().microseconds() + 3600LL * 1000000);
    auto& console = learner.console();
    // "off" has status 2 and a past publish time; "later" has status 1 but a publish time an hour
    // ahead.
    ASSERT_FALSE(console.set("Notifications", {{"off", {{"publishStatus", 2}, {"publishAt", at(1)}}},
                                               {"later", {{"publishStatus", 1}, {"publishAt", future}}}}));
    // "undated" lacks publishAt, "draft" has status 11, and "live" has status 1 with a past time;
    // only "live" is expected to be readable by everyone.
    ASSERT_FALSE(console.set("Offers", {{"undated", {{"publishStatus", 1}}},
                                        {"draft", {{"publishStatus", 11}, {"publishAt", at(1)}}},
                                        {"live", {{"publishStatus", 1}, {"publishAt", at(1)}}}}));
    using Read = std::function<WriteAnswer(cloud::DocumentStore&)>;
    // Each row is expected to be refused to the guest and the learner but allowed for the
    // administrator; the queries here are ones whose filters still admit a document that is
    // disabled or not yet due.
    const std::vector<std::pair<const char*, Read>> hidden = {
        {"disabled notification", [](auto& s) { return get(s, "Notifications", "off"); }},
        {"notification not yet due", [](auto& s) { return get(s, "Notifications", "later"); }},
        {"disabled promotion", [](auto& s) { return get(s, "PromotionAds", "p1"); }},
        {"offer without publish time", [](auto& s) { return get(s, "Offers", "undated"); }},
        {"offer waiting for review", [](auto& s) { return get(s, "Offers", "draft"); }},
        {"notifications by status alone",
         [](auto& s) { return query(s, Query("Notifications").whereEqualTo("publishStatus", 1)); }},
        {"notifications due in the future",
         [future](auto& s) {
             // The upper bound is an hour ahead, so the "later" notification would match; a bound
             // at now, as in the promotions query below, is expected to pass.
             return query(s, Query("Notifications")
                                 .whereEqualTo("publishStatus", 1)
                                 .whereEqualTo("isiOS", true)
                                 .whereLessThanOrEqualTo("publishAt", future)
                                 .orderBy("publishAt", Dir::Descending));
         }},
        {"all offers", [](auto& s) { return query(s, Query("Offers")); }},
    };
    for (const auto& [label, read] : hidden) {
        EXPECT_EQ(read(guest.documents()).code(), Code::PermissionDenied) << label;
        EXPECT_EQ(read(learner.documents()).code(), Code::PermissionDenied) << label;
        EXPECT_TRUE(read(admin.documents()).ok()) << label;
    }
    // The published, past-dated offer and a promotions query bounded at the present time are open
    // even without a session.
    EXPECT_TRUE(get(guest.documents(), "Offers", "live").ok());
    EXPECT_TRUE(query(guest.documents(), Query("PromotionAds")
                                             .whereEqualTo("publishStatus", 1)
                                             .whereEqualTo("isiOS", true)
                                             .whereLessThanOrEqualTo("publishAt", Timestamp::now()))
                    .ok());
}

// With no administrators.json in the folder, the built-in default IDs are used.
TEST(ServiceAdministratorsTest, TheServiceFolderNamesItsAdministrators) {
    TestHome home;
    const QString folder = QDir(home.path()).filePath("service");
    QDir().mkpath(folder);
    EXPECT_EQ(QRVServiceRules::administratorsOfService(folder), QRVServiceRules::defaultAdministratorIDs());
    // WriteOnly truncates the file, so each call replaces the previous content; the QFile is
    // closed when the lambda returns, before the next read.
    const auto write = [&](const QByteArray& text) {
        QFile file(QDir(folder).filePath("administrators.json"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // The number and the empty string are dropped, leaving only the non-empty string entry.
    write(R"({"administratorIDs": ["me1", 7, ""]})");
    EXPECT_EQ(QRVServiceRules::administratorsOfService(folder), QStringList{"me1"});
    // An empty list falls back to the defaults rather than leaving no administrator.
    write(R"({"administratorIDs": []})");
    EXPECT_EQ(QRVServiceRules::administratorsOfService(folder), QRVServiceRules::defaultAdministratorIDs());
}

// Creates documents as the learner and checks which shapes are accepted; reviews must sit at the
// identifier "pub_" followed by the caller's uid, with a rating inside the range the rows bound by
// 0 and 6.
TEST_F(AccessRulesTest, AddsCarryTheCallersOwnIdentifier) {
    const Fields mine{{"userID", me}};
    const Fields theirs{{"userID", kOther}};
    struct Case {
        const char* label;
        QString collection;
        Fields fields;
        bool allowed;
        QString id = {}; // created at this identifier; none: a generated one
    };
    // If me were "u1", the only accepted review identifier for "pub" would be "pub_u1".
    const QString myReviewID = "pub_" + me;
    // The refused review rows at myReviewID come before "own review"; otherwise they would meet an
    // existing document and could answer AlreadyExists instead of PermissionDenied.
    const std::vector<Case> cases = {
        {"own comment", "QuestionComments", {{"questionID", 1}, {"content", "Hay"}, {"user", mine}}, true},
        {"comment as another", "QuestionComments", {{"questionID", 1}, {"user", theirs}}, false},
        {"comment without author", "QuestionComments", {{"questionID", 1}, {"content", "x"}}, false},
        {"review at a generated identifier",
         "Reviews",
         {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 5}},
         false},
        {"review of another listing's identifier",
         "Reviews",
         {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 5}},
         false,
         "own_" + me},
        {"review as another",
         "Reviews",
         {{"userID", kOther}, {"user", theirs}, {"businessID", "pub"}, {"rating", 5}},
         false,
         "pub_" + kOther},
        {"review with another's author map",
         "Reviews",
         {{"userID", me}, {"user", theirs}, {"businessID", "pub"}, {"rating", 5}},
         false,
         myReviewID},
        {"review rated 0",
         "Reviews",
         {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 0}},
         false,
         myReviewID},
        {"review rated 6",
         "Reviews",
         {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 6}},
         false,
         myReviewID},
        {"own review",
         "Reviews",
         {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 5}},
         true,
         myReviewID},
        {"own listing", "Businesses", {{"userID", me}, {"user", mine}, {"name", "Thầy B"}}, true},
        {"listing as another", "Businesses", {{"userID", kOther}, {"name", "Thầy B"}}, false},
        {"own deletion request",
         "AccountDeleteRequest",
         {{"userID", me}, {"date", Value::serverTimestamp()}},
         true},
        {"deletion request for another", "AccountDeleteRequest", {{"userID", kOther}}, false},
        {"a notification", "Notifications", {{"title", "Tin"}}, false},
        {"feedback", "UserFeedbacks", {{"content", "Góp ý"}}, true},
    };
    for (const auto& c : cases) {
        // Rows without an id go through add and get a generated identifier; the others are created
        // at the given one.
        const auto answer = c.id.isEmpty() ? add(learner.documents(), c.collection, c.fields)
                                           : create(learner.documents(), c.collection, c.id, c.fields);
        if (c.allowed)
            EXPECT_TRUE(answer.ok()) << c.label;
        else
            EXPECT_EQ(answer.code(), Code::PermissionDenied) << c.label;
    }
    // One review per person and listing: a second one is refused, the first stays.
    EXPECT_EQ(create(learner.documents(), "Reviews", myReviewID,
                     {{"userID", me}, {"user", mine}, {"businessID", "pub"}, {"rating", 1}})
                  .code(),
              Code::AlreadyExists);
    EXPECT_EQ(stored("Reviews", myReviewID).at("rating").integer(), 5);
    // Signed out, only feedback is accepted.
    EXPECT_TRUE(add(guest.documents(), "UserFeedbacks", {{"content", "Góp ý"}}).ok());
    // Without a session a comment is refused even when it carries a user map.
    EXPECT_EQ(
        add(guest.documents(), "QuestionComments", {{"questionID", 1}, {"user", Fields{{"userID", ""}}}})
            .code(),
        Code::PermissionDenied);
}

// The learner sends values for fields the service owns; each write is accepted, and the stored
// document shows what the service put in their place.
TEST_F(AccessRulesTest, FieldsTheServiceOwnsAreSetByTheService) {
    // Taken before any write, so the service's timestamps must compare greater than or equal to
    // it.
    const Timestamp before = Timestamp::now();
    const Fields mine{{"userID", me}};
    QString business, comment, review;
    ASSERT_TRUE(add(learner.documents(), "Businesses",
                    {{"userID", me},
                     {"name", "Thầy C"},
                     {"publishStatus", 1},
                     {"reviewCount", 40},
                     {"reviewTotalScore", 200},
                     {"reviewAvg", 5.0},
                     {"rankScore", 2.0},
                     {"isVerified", true},
                     {"promoteStatus", 2},
                     {"createAt", at(1)}},
                    &business)
                    .ok());
    ASSERT_TRUE(add(learner.documents(), "QuestionComments",
                    {{"questionID", 3}, {"user", mine}, {"pinIndex", 9}}, &comment)
                    .ok());
    // Follows the identifier rule from the adds test: the listing's ID, an underscore, then the
    // caller's uid.
    review = "pub_" + me;
    ASSERT_TRUE(create(learner.documents(), "Reviews", review,
                       {{"userID", me},
                        {"user", mine},
                        {"businessID", "pub"},
                        {"rating", 3},
                        {"publishStatus", 2},
                        {"updateAt", at(1)}})
                    .ok());

    // Expected: status forced to 11, counters and scores zeroed, isVerified false, promoteStatus
    // 1, createAt set by the service rather than at(1), and updateAt equal to createAt.
    const Fields b = stored("Businesses", business);
    EXPECT_EQ(b.at("name").text(), "Thầy C");
    EXPECT_EQ(b.at("publishStatus").integer(), 11);
    EXPECT_EQ(b.at("reviewCount").integer(), 0);
    EXPECT_EQ(b.at("reviewTotalScore").integer(), 0);
    EXPECT_EQ(b.at("reviewAvg").doubleValue(), 0.0);
    EXPECT_EQ(b.at("rankScore").doubleValue(), 0.0);
    EXPECT_EQ(b.at("isVerified").boolean(), false);
    EXPECT_EQ(b.at("promoteStatus").integer(), 1);
    EXPECT_GE(*b.at("createAt").timestamp(), before);
    EXPECT_EQ(b.at("updateAt").timestamp(), b.at("createAt").timestamp());
    // The comment's pinIndex of 9 is reset to 0, and the review's status 2 is stored as 1.
    EXPECT_EQ(stored("QuestionComments", comment).at("pinIndex").integer(), 0);
    const Fields r = stored("Reviews", review);
    EXPECT_EQ(r.at("publishStatus").integer(), 1);
    EXPECT_GE(*r.at("updateAt").timestamp(), before);
}

TEST_F(AccessRulesTest, UpdatesByOwnersAndReviewers) {
    // Any signed-in reviewer refreshes a listing's statistics; the service counts the published reviews
    // (4 and 2) whatever the caller sends.
    ASSERT_TRUE(update(learner.documents(), "Businesses", "pub",
                       {{"reviewCount", 99},
                        {"reviewTotalScore", 1},
                        {"reviewAvg", 5.0},
                        {"rankScore", 2.0},
                        {"updateAt", Value::serverTimestamp()}})
                    .ok());
    const Fields pub = stored("Businesses", "pub");
    EXPECT_EQ(pub.at("reviewCount").integer(), 2);
    EXPECT_EQ(pub.at("reviewTotalScore").integer(), 6);
    EXPECT_EQ(pub.at("reviewAvg").doubleValue(), 3.0);
    // The count 2 and the average 6 / 2 = 3.0 give 2/50 + 3/5 = 0.04 + 0.6 = 0.64.
    EXPECT_DOUBLE_EQ(*pub.at("rankScore").doubleValue(), 2.0 / 50.0 + 3.0 / 5.0);
    EXPECT_FALSE(pub.count("updateAt")); // counting is no change of the listing

    // A published listing its owner edits goes back to waiting for review.
    ASSERT_FALSE(learner.console().update("Businesses", "own", {{"publishStatus", 1}}));
    struct Case {
        const char* label;
        QString collection, id;
        Fields changes;
        bool allowed;
    };
    // Accepted rows may still carry fields the service owns, such as isVerified; the write
    // succeeds and the later checks show those values were not kept.
    const std::vector<Case> cases = {
        {"edit own listing",
         "Businesses",
         "own",
         {{"name", "Trường A2"}, {"isVerified", true}, {"updateAt", Value::serverTimestamp()}},
         true},
        {"edit another's listing", "Businesses", "pub", {{"name", "Của tôi"}}, false},
        {"hand own listing to another", "Businesses", "own", {{"userID", kOther}}, false},
        {"rewrite own review",
         "Reviews",
         "mine",
         {{"userID", me}, {"rating", 5}, {"publishStatus", 1}, {"createAt", Value::serverTimestamp()}},
         true},
        {"rewrite another's review", "Reviews", "theirs", {{"rating", 1}}, false},
        {"move own review to another listing", "Reviews", "mine", {{"businessID", "own"}}, false},
        {"unhide a review", "Reviews", "hidden", {{"publishStatus", 1}}, false},
        {"edit a comment", "QuestionComments", "c1", {{"content", "x"}}, false},
    };
    // Rows run in order against the learner's store; only the two rows marked allowed change
    // stored data.
    for (const auto& c : cases) {
        const auto answer = update(learner.documents(), c.collection, c.id, c.changes);
        if (c.allowed)
            EXPECT_TRUE(answer.ok()) << c.label;
        else
            EXPECT_EQ(answer.code(), Code::PermissionDenied) << c.label;
    }
    // The name change stuck while isVerified, status and owner were kept by the service.
    const Fields own = stored("Businesses", "own");
    EXPECT_EQ(own.at("name").text(), "Trường A2");
    EXPECT_EQ(own.at("isVerified").boolean(), false); // verification is the service's
    EXPECT_EQ(own.at("publishStatus").integer(), 11); // what the owner changed is reviewed again
    EXPECT_EQ(own.at("userID").text(), me);
    EXPECT_EQ(stored("Reviews", "mine").at("rating").integer(), 5);
}

// An identifier holds nothing that draws nothing: no joiner or selector, not even those a name's emoji may
// hold.
TEST_F(AccessRulesTest, BadIdentifiersAreRefusedBeforeAnyLookUp) {
    // Covers empty, slash-bearing, 1501-character, dot-only, double-underscore, line-break and
    // NUL-bearing identifiers, plus ones holding invisible or combining code points; fromLatin1
    // with an explicit length of 8 keeps the embedded NUL that a C string would end at.
    const QStringList ids = {"",
                             "a/b",
                             "/",
                             QString(1501, 'x'),
                             ".",
                             "..",
                             "__name__",
                             "line\nfeed",
                             "end\n",
                             QString::fromLatin1("nul\0byte", 8),
                             QString("Ad") + QChar(0xFE00) + "min",
                             QString("a") + QChar(0x2065) + "b",
                             QString("a") + QChar(0xFFFC),
                             QString::fromUtf8("a\U0001F469\u200D\U0001F3EB"),
                             QString::fromUtf8("a\u2764\uFE0F")};
    for (const QString& id : ids) {
        // Eight characters keep failure messages short even for the 1501-character identifier.
        const std::string label = id.left(8).toStdString();
        // Run as the administrator, so the refusal comes from the identifier itself, answered as
        // InvalidArgument rather than PermissionDenied.
        EXPECT_EQ(get(admin.documents(), "Offers", id).code(), Code::InvalidArgument) << label;
        EXPECT_EQ(update(admin.documents(), "Offers", id, {{"a", 1}}).code(), Code::InvalidArgument) << label;
        EXPECT_EQ(remove(admin.documents(), "Offers", id).code(), Code::InvalidArgument) << label;
    }
    // The same check applies to a collection name holding a slash.
    EXPECT_EQ(add(admin.documents(), "Of/fers", {{"a", 1}}).code(), Code::InvalidArgument);
    // 1500 characters is accepted: the read succeeds and reports no such document, so the limit is
    // inclusive.
    const auto longest = get(admin.documents(), "Offers", QString(1500, 'x'));
    EXPECT_TRUE(longest.ok() && !longest.document->exists());
}

TEST_F(AccessRulesTest, OversizedValuesAreRefused) {
    // Depth 0 gives {leaf: 1}; each loop pass wraps the result in one more "map" level, so
    // nested(4) holds the leaf under four maps.
    auto nested = [](int depth) {
        Fields f{{"leaf", 1}};
        for (int i = 0; i < depth; ++i)
            f = Fields{{"map", Value(f)}};
        return f;
    };
    Fields manyFields;
    // Keys k0 to k100 make 101 fields, one past the cap.
    for (int i = 0; i < 101; ++i)
        manyFields.emplace(QString("k%1").arg(i), i);
    struct Case {
        const char* label;
        Fields fields;
        bool allowed;
    };
    const std::vector<Case> cases = {
        {"longest text", {{"content", QString(10000, 'a')}}, true},
        {"text too long", {{"content", QString(10001, 'a')}}, false},
        {"deepest map", nested(4), true},
        {"map too deep", nested(5), false},
        {"too many fields", manyFields, false},
    };
    // The generic caps, on a collection without a shape of its own.
    for (const auto& c : cases) {
        // Written as the administrator to Offers, so only the generic size caps, not ownership or
        // shape rules, decide the answer.
        const auto answer = add(admin.documents(), "Offers", c.fields);
        if (c.allowed)
            EXPECT_TRUE(answer.ok()) << c.label;
        else
            EXPECT_EQ(answer.code(), Code::InvalidArgument) << c.label;
    }

    // An update is held to the caps as the document it leaves: a full document takes no new field.
    Fields full;
    for (int i = 0; i < 100; ++i)
        full.emplace(QString("k%1").arg(i), i);
    // Exactly 100 fields, the most a document may hold.
    ASSERT_FALSE(learner.console().set("Offers", "full", full));
    // Adding k100 would leave 101 fields, so the update is refused and the document keeps its 100
    // fields.
    EXPECT_EQ(update(admin.documents(), "Offers", "full", {{"k100", 100}}).code(), Code::InvalidArgument);
    EXPECT_EQ(stored("Offers", "full").size(), 100u);
    // Changing an existing field keeps the count at 100, so this update passes.
    EXPECT_TRUE(update(admin.documents(), "Offers", "full", {{"k99", -1}}).ok());
}

} // namespace
