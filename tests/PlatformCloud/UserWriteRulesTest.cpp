// What the service itself holds on the documents users write, whatever a client sends: reviews only of a
// published listing of someone else, the listing's figures counted within every review write, the author map
// of the account, each collection's own keys and sizes, the addresses a listing and a feedback store, and the
// status an owner's edit leaves.
#include "CloudTestSupport.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <QDir>

using namespace cloudtest;
using cloud::Fields;
using cloud::Query;
using cloud::Value;

namespace {

// An account no one here signs in as. It owns the listings the learner may review, and the other
// review in the counting test.
const QString kOther = "Zz9OtherUserIdentifier000001";
// A path under BusinessProfileImages, the folder that a listing's avatar and certificate addresses
// are checked against.
const QString kPicture = "BusinessProfileImages/0A1B2C3D-0000-4000-8000-00000000000A.jpg";
// A path under UserFeedbacks. The feedback test refuses kPicture, so each kind of document takes
// pictures of its own folder only.
const QString kFeedbackPicture = "UserFeedbacks/0A1B2C3D-0000-4000-8000-00000000000B.jpg";

// Three separate callers on one store: guest never signs in, learner signs in through Facebook as
// Lan, and admin as administrator. Documents the test needs in a given state are written through
// console(), and the writes under test go through documents().
class UserWriteRulesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Lan is the name the account holds, which TheAuthorMapIsTheAccounts expects in every
        // stored author map.
        me = signInWithFacebook(learner, "fb-learner", "Lan")->uid();
        ASSERT_TRUE(signInAsAdministrator(admin));
        // Listings by status and owner: "pub" another's published one, "mine" the learner's published one.
        ASSERT_FALSE(learner.console().set("Businesses", {{"pub", listing(kOther, 1)},
                                                          {"mine", listing(me, 1)},
                                                          {"waiting", listing(kOther, 11)},
                                                          {"disabled", listing(kOther, 2)},
                                                          {"rejected", listing(kOther, 12)}}));
    }

    // reviewCount starts at 0 whatever reviews exist, so a count that a review write leaves shows
    // the listing was counted again.
    static Fields listing(const QString& owner, qint64 status) {
        return {{"userID", owner}, {"name", "Trường"}, {"publishStatus", status}, {"reviewCount", 0}};
    }
    // A published review by the learner, with a rating, text and author map. Callers change single
    // keys to test one rule at a time.
    Fields review(const QString& businessID, qint64 rating = 4) const {
        return {{"userID", me},
                {"user", Fields{{"userID", me}}},
                {"businessID", businessID},
                {"rating", rating},
                {"content", "Tốt"},
                {"publishStatus", 1}};
    }
    // Reviews are created at "<listing>_<account>", e.g. "pub_" plus the learner's uid, never at a
    // generated identifier.
    WriteAnswer addReview(const QString& businessID, qint64 rating = 4) {
        return create(learner.documents(), "Reviews", businessID + "_" + me, review(businessID, rating));
    }
    // Reads back through the console. An identifier never written gives empty fields, which the
    // refusal checks rely on.
    Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        learner.console().get(collection, id, snapshot);
        return snapshot.data();
    }
    // The address the file store gives for a path, as the encoded text a document stores and a
    // client would send.
    QString address(const QString& path) {
        return learner.files().addressOf(path).toString(QUrl::FullyEncoded);
    }

    TestHome home;
    cloud::CloudServices guest{withAppRules()}; // made before anyone signs in, so it has no session
    cloud::CloudServices learner{withAppRules()};
    cloud::CloudServices admin{withAppRules()};
    QString me;
};

TEST_F(UserWriteRulesTest, AReviewIsOnlyOfAPublishedListingOfSomeoneElse) {
    struct Case {
        const char* label;
        QString businessID;
        bool allowed;
    };
    // Of the five listings placed in SetUp, only another account's published one takes a review.
    const std::vector<Case> cases = {
        {"another's published listing", "pub", true},     {"own listing", "mine", false},
        {"a listing that does not exist", "none", false}, {"a listing waiting for review", "waiting", false},
        {"a disabled listing", "disabled", false},        {"a rejected listing", "rejected", false},
    };
    for (const Case& c : cases) {
        const WriteAnswer answer = addReview(c.businessID);
        EXPECT_EQ(answer.ok(), c.allowed) << c.label;
        if (!c.allowed) {
            EXPECT_EQ(answer.code(), Code::PermissionDenied) << c.label;
            // A refused review leaves no document at its identifier.
            EXPECT_TRUE(stored("Reviews", c.businessID + "_" + me).empty()) << c.label;
        }
    }
    // A listing taken off the directory takes no edit of a review either.
    ASSERT_FALSE(learner.console().update("Businesses", "pub", {{"publishStatus", 2}}));
    EXPECT_EQ(update(learner.documents(), "Reviews", "pub_" + me, {{"rating", 1}}).code(),
              Code::PermissionDenied);
}

TEST_F(UserWriteRulesTest, EveryReviewWriteCountsItsListingWithinTheWrite) {
    // Another account's published review with rating 2 is placed before the learner writes, while
    // the listing still says reviewCount 0.
    ASSERT_FALSE(learner.console().set(
        "Reviews", "pub_" + kOther,
        {{"userID", kOther}, {"businessID", "pub"}, {"rating", 2}, {"publishStatus", 1}}));
    // A fixed time, at(5), so any later move of updateAt would show.
    ASSERT_FALSE(learner.console().update("Businesses", "pub", {{"updateAt", at(5)}}));
    const QString mine = "pub_" + me;
    struct Step {
        const char* label;
        std::function<WriteAnswer()> write;
        qint64 count, total;
    };
    // Expected figures. The first review adds 4 to the other's 2, giving count 2 and total 6
    // rather than count 1 from the stored 0, so the count comes from the stored reviews. The edit
    // to 5 gives 7. Hiding it leaves the other review alone, 1 and 2. Its author's edit keeps it
    // hidden and uncounted. Showing it again counts its new rating of 1, giving 2 and 3. The
    // deletion gives 1 and 2.
    const std::vector<Step> steps = {
        {"the person's first review", [&] { return addReview("pub", 4); }, 2, 6},
        {"its edit",
         [&] {
             return update(learner.documents(), "Reviews", mine, {{"rating", 5}});
         },
         2, 7},
        {"moderation hides it",
         [&] {
             return update(admin.documents(), "Reviews", mine, {{"publishStatus", 2}});
         },
         1, 2},
        {"an edit of the hidden review keeps it hidden",
         [&] {
             return update(learner.documents(), "Reviews", mine, {{"rating", 1}, {"content", "Sửa"}});
         },
         1, 2},
        {"moderation shows it again",
         [&] {
             return update(admin.documents(), "Reviews", mine, {{"publishStatus", 1}});
         },
         2, 3},
        {"moderation deletes it", [&] { return remove(admin.documents(), "Reviews", mine); }, 1, 2},
    };
    for (const Step& step : steps) {
        // Each step's write is also the one that moves the figures: once it succeeds, the listing
        // already shows them.
        ASSERT_TRUE(step.write().ok()) << step.label;
        const Fields pub = stored("Businesses", "pub");
        EXPECT_EQ(pub.at("reviewCount").integer(), step.count) << step.label;
        EXPECT_EQ(pub.at("reviewTotalScore").integer(), step.total) << step.label;
        // The average is the total over the count: 6/2 = 3 after the first review, 7/2 = 3.5 after
        // its edit, 3/2 = 1.5 when shown again. -1 makes a missing average fail.
        EXPECT_DOUBLE_EQ(pub.at("reviewAvg").doubleValue().value_or(-1), double(step.total) / step.count)
            << step.label;
        // The directory's second order is the listing's own change, not its reviews'.
        EXPECT_EQ(pub.at("updateAt").timestamp(), at(5)) << step.label;
    }

    // The statistics path takes its four keys only, and never moves the listing's time.
    struct Case {
        const char* label;
        Fields changes;
        std::optional<Code> refusal;
    };
    // Each case sends reviewCount 99 or a time from the learner, who does not own pub. After every
    // case the count stays 1, the time stays at(5) and the name is unchanged, so what the learner
    // sends there is not what stays.
    const std::vector<Case> cases = {
        {"the four statistics", {{"reviewCount", 99}, {"rankScore", 2.0}}, std::nullopt},
        {"as an older client sends them, with a time",
         {{"reviewCount", 99}, {"updateAt", Value::serverTimestamp()}},
         std::nullopt},
        {"the time alone", {{"updateAt", Value::serverTimestamp()}}, std::nullopt},
        {"statistics and a name", {{"reviewCount", 99}, {"name", "Của tôi"}}, Code::PermissionDenied},
    };
    for (const Case& c : cases) {
        // A write that mixes a statistic with the name is refused whole, so the name below stays
        // as it was.
        EXPECT_EQ(update(learner.documents(), "Businesses", "pub", c.changes).code(), c.refusal) << c.label;
        const Fields pub = stored("Businesses", "pub");
        EXPECT_EQ(pub.at("reviewCount").integer(), 1) << c.label;
        EXPECT_EQ(pub.at("updateAt").timestamp(), at(5)) << c.label;
        EXPECT_EQ(pub.at("name").text(), "Trường") << c.label;
    }
}

// A callback passed to add runs within that write. Here it counts Items and stores the number in
// Totals. When it fails, both its own update and the added item are undone.
TEST(DerivedWritesTest, CommitOrFailWithTheWrite) {
    TestHome home;
    cloud::CloudServices services{withAppRules()};
    // The outcome is also read through a second services object, not only through the one that
    // wrote it.
    cloud::CloudServices otherProcess{withAppRules()};
    cloud::DocumentFile& file = services.console();
    ASSERT_FALSE(file.set("Totals", "t", {{"n", 0}}));
    // Makes the callback. It counts the items the store holds at that moment and writes the number
    // to Totals. It returns the update's error if that failed, and otherwise the given failure.
    auto countInto = [&](std::optional<cloud::CloudError> failure) {
        return [&file, failure](const auto&,
                                const cloud::DocumentSnapshot&) -> std::optional<cloud::CloudError> {
            std::vector<cloud::DocumentSnapshot> items;
            // The item being added is already visible here: after a, n is 1.
            file.query(Query("Items"), items);
            if (auto error = file.update("Totals", "t", {{"n", qint64(items.size())}}))
                return error;
            return failure;
        };
    };
    // a's callback returns nothing, and the add succeeds with n = 1.
    EXPECT_FALSE(file.add("Items", "a", {{"v", 1}}, {}, countInto(std::nullopt)));
    // b's callback writes n = 2 and then fails, so the add returns an error.
    EXPECT_TRUE(file.add("Items", "b", {{"v", 2}}, {}, countInto(cloud::CloudError::internal())));
    for (cloud::DocumentFile* reader : {&file, &otherProcess.console()}) {
        cloud::DocumentSnapshot total, failed;
        reader->get("Totals", "t", total);
        reader->get("Items", "b", failed);
        // Both readers see n still at 1 and no b: the callback's update went back with the failed
        // add.
        EXPECT_EQ(total.data().at("n").integer(), 1);
        EXPECT_FALSE(failed.exists());
    }
}

TEST_F(UserWriteRulesTest, TheAuthorMapIsTheAccounts) {
    // A client's author map that claims another name and a web picture for the learner's own uid.
    const Fields forged{{"userID", me},
                        {"displayName", "Quản trị viên Tarvela"},
                        {"avatarURL", "https://tracker.example/p.png"}};
    // All that stays is the uid and the account's name, Lan. The avatar key is dropped.
    const Fields expected{{"userID", me}, {"displayName", "Lan"}};
    QString comment, listingID;
    ASSERT_TRUE(add(learner.documents(), "QuestionComments",
                    {{"questionID", 1}, {"content", "Hay"}, {"user", forged}}, &comment)
                    .ok());
    Fields reviewFields = review("pub");
    reviewFields["user"] = forged;
    // The review goes in with the forged map, which is replaced rather than refused.
    ASSERT_TRUE(create(learner.documents(), "Reviews", "pub_" + me, reviewFields).ok());
    // The listing's author map is replaced the same way.
    ASSERT_TRUE(add(learner.documents(), "Businesses", {{"userID", me}, {"user", forged}, {"name", "Thầy B"}},
                    &listingID)
                    .ok());
    for (const auto& [collection, id] : std::vector<std::pair<QString, QString>>{
             {"QuestionComments", comment}, {"Reviews", "pub_" + me}, {"Businesses", listingID}})
        EXPECT_EQ(*stored(collection, id).at("user").map(), expected) << collection.toStdString();
    // An edit's author map is the account's too.
    ASSERT_TRUE(update(learner.documents(), "Reviews", "pub_" + me, {{"user", forged}, {"rating", 3}}).ok());
    EXPECT_EQ(*stored("Reviews", "pub_" + me).at("user").map(), expected);

    // An account's name is capped as the account service caps it, whatever the account holds.
    cloud::CloudServices longName{withAppRules()};
    // An account made with a 10,000-character name, each character a single UTF-16 unit.
    ASSERT_TRUE(longName.accounts().createAccount("Ll0ngNameAccount000000000001",
                                                  cloud::Credential::facebookProviderID, "fb-long",
                                                  QString(10000, QChar(u'ệ'))));
    const QString longID = signInWithFacebook(longName, "fb-long")->uid();
    ASSERT_TRUE(add(longName.documents(), "QuestionComments",
                    {{"questionID", 1}, {"content", "x"}, {"user", Fields{{"userID", longID}}}}, &comment)
                    .ok());
    // The stored name is cut to 200 units, which here are 200 characters.
    EXPECT_EQ(stored("QuestionComments", comment).at("user").map()->at("displayName").text()->size(), 200);

    // A name kept from before names were checked that holds a character no name may hold is left out.
    int account = 0;
    // Three names holding a right-to-left override, a line feed and a zero-width space. For each,
    // the comment's author map keeps the uid alone.
    for (const QString& hidden : {QString("Lan") + QChar(0x202E) + "nahT", QString("Lan\nQuản trị viên"),
                                  QString("Quản trị viên") + QChar(0x200B) + " Tarvela"}) {
        cloud::CloudServices named{withAppRules()};
        // Each account gets its own subject and identifier, numbered 1 to 3, and its own services
        // object.
        const QString subject = QString("fb-hidden-%1").arg(++account);
        ASSERT_TRUE(named.accounts().createAccount(QString("HiddenNameAccount0000000000%1").arg(account),
                                                   cloud::Credential::facebookProviderID, subject, hidden));
        const QString id = signInWithFacebook(named, subject)->uid();
        ASSERT_TRUE(add(named.documents(), "QuestionComments",
                        {{"questionID", 1}, {"content", "x"}, {"user", Fields{{"userID", id}}}}, &comment)
                        .ok());
        EXPECT_EQ(*stored("QuestionComments", comment).at("user").map(), (Fields{{"userID", id}}));
    }
}

// A listing is added at the identifier the store generates, as the app adds one: at another, one of 1,472
// bytes say, its reviews' identifiers ("<listing>_<account>") would pass the identifier cap and it could never
// be reviewed.
TEST_F(UserWriteRulesTest, AListingTakesTheIdentifierTheStoreGenerates) {
    const Fields fields{{"userID", me}, {"name", "Thầy C"}};
    struct Case {
        const char* what;
        QString id;
        bool taken;
    };
    // Only the 20-character generated shape is taken. 1,472 characters, 1,500, a readable name, 21
    // or 19 characters, and a non-ASCII letter in the shape are all refused.
    const std::vector<Case> cases = {
        {"the generated shape", "Ab3dEf6hIj9lMn2pQr5t", true},
        {"as long as a review's cap allows", QString(1472, 'a'), false},
        {"at the identifier cap", QString(1500, 'b'), false},
        {"a chosen name", "truong-lai-xe", false},
        {"a character longer", "Ab3dEf6hIj9lMn2pQr5tu", false},
        {"a character shorter", "Ab3dEf6hIj9lMn2pQr5", false},
        {"a letter of another alphabet", "Ab3dEf6hIj9lMn2pQr5ệ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(create(learner.documents(), "Businesses", c.id, fields).ok(), c.taken) << c.what;
    // add lets the store pick the identifier, and that one passes the same check.
    QString added;
    EXPECT_TRUE(add(learner.documents(), "Businesses", fields, &added).ok());
    EXPECT_TRUE(stored("Businesses", added).count("name"));
}

TEST_F(UserWriteRulesTest, EachCollectionTakesItsOwnKeysOfTheirTypesAndSizes) {
    const Fields author{{"userID", me}};
    auto comment = [&](Fields extra) {
        Fields fields{{"questionID", 1}, {"content", "Hay"}, {"user", author}};
        for (auto& [name, value] : extra)
            fields[name] = std::move(value);
        return fields;
    };
    // Feedback whose content comes with a0 to a10: eleven attributes beside it, one too many.
    Fields elevenAttributes{{"content", "Góp ý"}};
    for (int i = 0; i < 11; ++i)
        elevenAttributes.emplace(QString("a%1").arg(i), i);
    struct Case {
        const char* label;
        QString collection;
        Fields fields;
        std::optional<Code> refusal;
    };
    // 4,000 line feeds fit the text cap yet are refused for their lines. 49 line feeds and an x
    // make the 50 lines allowed, while 50 CR LF breaks make 51 lines. A question given as text is
    // refused as PermissionDenied, not as a type error. Feedback refuses an attribute of 201
    // characters or a map. A deletion request takes no reason.
    const std::vector<Case> cases = {
        {"a comment", "QuestionComments", comment({}), std::nullopt},
        {"a comment with a field of its own", "QuestionComments", comment({{"padding", QString(9000, 'x')}}),
         Code::InvalidArgument},
        {"a comment of 4,000 line feeds", "QuestionComments", comment({{"content", QString(4000, '\n')}}),
         Code::InvalidArgument},
        {"a comment of 50 lines", "QuestionComments", comment({{"content", QString(49, '\n') + "x"}}),
         std::nullopt},
        {"a comment of 51 lines in CR LF pairs", "QuestionComments",
         comment({{"content", QString("a\r\n").repeated(50) + "b"}}), Code::InvalidArgument},
        {"a comment whose question is text", "QuestionComments", comment({{"questionID", "1"}}),
         Code::PermissionDenied},
        {"a listing with a field of its own",
         "Businesses",
         {{"userID", me}, {"name", "A"}, {"extra", 1}},
         Code::InvalidArgument},
        {"a listing named in two lines",
         "Businesses",
         {{"userID", me}, {"name", "A\nB"}},
         Code::InvalidArgument},
        {"a listing named in 201 characters",
         "Businesses",
         {{"userID", me}, {"name", QString(201, 'a')}},
         Code::InvalidArgument},
        {"a listing whose type is text",
         "Businesses",
         {{"userID", me}, {"type", "1"}},
         Code::InvalidArgument},
        {"feedback",
         "UserFeedbacks",
         {{"content", "Góp ý"}, {"email", ""}, {"licenseType", "B2"}},
         std::nullopt},
        {"feedback with attributes of the app and the caller",
         "UserFeedbacks",
         {{"content", "Góp ý"}, {"sessionCount", 12}, {"screen", "Thi thử"}},
         std::nullopt},
        {"feedback with an attribute of 201 characters",
         "UserFeedbacks",
         {{"content", "Góp ý"}, {"screen", QString(201, 'a')}},
         Code::InvalidArgument},
        {"feedback with an attribute that is a map",
         "UserFeedbacks",
         {{"content", "Góp ý"}, {"screen", Fields{{"a", 1}}}},
         Code::InvalidArgument},
        {"feedback with eleven attributes", "UserFeedbacks", elevenAttributes, Code::InvalidArgument},
        {"feedback of 5,001 characters",
         "UserFeedbacks",
         {{"content", QString(5001, 'a')}},
         Code::InvalidArgument},
        {"a deletion request with a reason",
         "AccountDeleteRequest",
         {{"userID", me}, {"reason", "x"}},
         Code::InvalidArgument},
    };
    for (const Case& c : cases) {
        // add uses a generated identifier, so these cases test the fields alone.
        const WriteAnswer answer = add(learner.documents(), c.collection, c.fields);
        EXPECT_TRUE(answer.arrived) << c.label;
        EXPECT_EQ(answer.code(), c.refusal)
            << c.label << " " << (answer.error ? answer.error->localizedDescription().toStdString() : "");
    }
    // A stray key is named in quotes in the refusal's description.
    const WriteAnswer extra = add(learner.documents(), "QuestionComments", comment({{"padding", "x"}}));
    ASSERT_TRUE(extra.error);
    EXPECT_TRUE(extra.error->localizedDescription().contains("\"padding\""))
        << extra.error->localizedDescription().toStdString();
    // A review is a review: no field of its own either, on the add or an edit.
    Fields padded = review("pub");
    padded["padding"] = "x";
    // A create at the review's own identifier with an extra key is refused. The plain review then
    // goes in, and an edit that adds the key is refused too.
    EXPECT_EQ(create(learner.documents(), "Reviews", "pub_" + me, padded).code(), Code::InvalidArgument);
    ASSERT_TRUE(addReview("pub").ok());
    EXPECT_EQ(update(learner.documents(), "Reviews", "pub_" + me, {{"padding", "x"}}).code(),
              Code::InvalidArgument);

    // Names never carry control characters, line breaks or marks that turn the text around.
    const QStringList names = {QString::fromLatin1("nul\0x", 5),
                               "line\nfeed",
                               "tab\tx",
                               "cr\rx",
                               QString("esc") + QChar(0x1B),
                               QString("rlo") + QChar(0x202E) + "gpj.exe",
                               QString("ls") + QChar(0x2028)};
    for (const QString& name : names) {
        const std::string label = name.toStdString();
        EXPECT_EQ(add(admin.documents(), "Offers", {{name, 1}}).code(), Code::InvalidArgument) << label;
        EXPECT_EQ(add(admin.documents(), "Offers", {{"map", Fields{{name, 1}}}}).code(),
                  Code::InvalidArgument)
            << label;
        // Even a read at such an identifier is refused.
        EXPECT_EQ(get(admin.documents(), "Offers", "id" + name).code(), Code::InvalidArgument) << label;
        EXPECT_EQ(create(admin.documents(), "Offers", "id" + name, {{"a", 1}}).code(), Code::InvalidArgument)
            << label;
    }
    // Non-ASCII letters, a space and an emoji are accepted in an identifier and in a field name.
    EXPECT_TRUE(create(admin.documents(), "Offers", QString("Ưu đãi 😀"), {{"tiêu đề", 1}}).ok());
}

TEST_F(UserWriteRulesTest, AFeedbacksPictureAddressIsThatOfItsOwnPath) {
    struct Case {
        const char* label;
        Fields fields;
        std::optional<Code> refusal;
        // Left empty for refused cases, where nothing is read back.
        QString storedURL = {};
    };
    // An imagePath alone gets its address filled in. An address alone is taken if it is a feedback
    // picture's. An address sent with a path must be that path's. Web and file addresses, a path
    // that climbs out of the store, and a listing's folder are refused.
    const std::vector<Case> cases = {
        {"the path alone", {{"imagePath", kFeedbackPicture}}, std::nullopt, address(kFeedbackPicture)},
        {"the path and its address",
         {{"imagePath", kFeedbackPicture}, {"imageURL", address(kFeedbackPicture)}},
         std::nullopt,
         address(kFeedbackPicture)},
        {"the address of a feedback picture",
         {{"imageURL", address(kFeedbackPicture)}},
         std::nullopt,
         address(kFeedbackPicture)},
        {"the address of another picture",
         {{"imagePath", kFeedbackPicture},
          {"imageURL", address("UserFeedbacks/0A1B2C3D-0000-4000-8000-0000000000FF.jpg")}},
         Code::InvalidArgument},
        {"an address on the web", {{"imageURL", "https://tracker.example/p.png"}}, Code::InvalidArgument},
        {"a file of the machine", {{"imageURL", "file:///etc/passwd"}}, Code::InvalidArgument},
        {"the store's database", {{"imageURL", address("../cloud.sqlite")}}, Code::InvalidArgument},
        {"a listing's picture", {{"imagePath", kPicture}}, Code::InvalidArgument},
    };
    for (const Case& c : cases) {
        Fields fields = c.fields;
        fields["content"] = "Lỗi";
        QString id;
        // Every case is sent by the guest, who has no session, so feedback is taken from a
        // signed-out caller.
        const WriteAnswer answer = add(guest.documents(), "UserFeedbacks", fields, &id);
        EXPECT_EQ(answer.code(), c.refusal) << c.label;
        if (answer.ok()) {
            // imageURL is stored even when only imagePath was sent.
            EXPECT_EQ(stored("UserFeedbacks", id).at("imageURL").text(), c.storedURL) << c.label;
        }
    }
}

TEST_F(UserWriteRulesTest, AListingStoresWebPagesAndPicturesOfThisStoreOnly) {
    const QString otherPicture = "BusinessProfileImages/0A1B2C3D-0000-4000-8000-0000000000FF.jpg";
    struct Case {
        const char* label;
        Fields fields;
        bool allowed;
    };
    // Web pages are taken without a scheme, with http, or empty, while javascript, file and ftp
    // are refused. A picture address must be the store's address for the path sent with it, and
    // never a web or file address or a path outside the pictures.
    const std::vector<Case> cases = {
        {"a web page as typed", {{"website", "saomai-daylaixe.vn"}}, true},
        {"a web page with its scheme", {{"website", "http://saomai.vn/lop-b2"}}, true},
        {"no web page", {{"website", ""}}, true},
        {"a script", {{"website", "javascript:alert(1)"}}, false},
        {"a file", {{"website", "file:///etc/passwd"}}, false},
        {"another scheme", {{"website", "ftp://saomai.vn"}}, false},
        {"its picture", {{"avatarPath", kPicture}, {"avatarURL", address(kPicture)}}, true},
        {"another picture's address",
         {{"avatarPath", kPicture}, {"avatarURL", address(otherPicture)}},
         false},
        {"a picture on the web", {{"avatarURL", "https://tracker.example/p.png"}}, false},
        {"a file as its picture", {{"avatarURL", "file:///etc/passwd"}}, false},
        {"a path outside the pictures", {{"avatarPath", "../cloud.sqlite"}}, false},
        {"its certificate", {{"certificatePath", kPicture}, {"certificateURL", address(kPicture)}}, true},
        {"a certificate on the web", {{"certificateURL", "https://example.com/c.jpg"}}, false},
    };
    // Each case is tried as a new listing and, unchanged, as an edit of the learner's listing
    // "mine".
    for (const Case& c : cases) {
        Fields fields = c.fields;
        fields["userID"] = me;
        fields["name"] = "Thầy B";
        const WriteAnswer added = add(learner.documents(), "Businesses", fields);
        EXPECT_EQ(added.ok(), c.allowed) << c.label;
        if (!c.allowed) {
            EXPECT_EQ(added.code(), Code::InvalidArgument) << c.label;
        }
        // An edit is held to the same.
        EXPECT_EQ(update(learner.documents(), "Businesses", "mine", c.fields).ok(), c.allowed) << c.label;
    }
    // An edit that keeps the stored path checks the address against it.
    ASSERT_FALSE(learner.console().update("Businesses", "mine", {{"avatarPath", kPicture}}));
    // With avatarPath now stored as kPicture, an edit that sends only an address must match it.
    EXPECT_FALSE(
        update(learner.documents(), "Businesses", "mine", {{"avatarURL", address(otherPicture)}}).ok());
    EXPECT_TRUE(update(learner.documents(), "Businesses", "mine", {{"avatarURL", address(kPicture)}}).ok());
    // An address stored before these rules stays the owner's to send back unchanged with an edit.
    ASSERT_FALSE(
        learner.console().update("Businesses", "mine", {{"certificateURL", "https://example.vn/c.jpg"}}));
    // The console wrote a web certificate address of the kind the rules refuse for new writes.
    // Sending that same address back with a name change is accepted; a different one is not.
    EXPECT_TRUE(update(learner.documents(), "Businesses", "mine",
                       {{"name", "Trường mới"}, {"certificateURL", "https://example.vn/c.jpg"}})
                    .ok());
    EXPECT_FALSE(
        update(learner.documents(), "Businesses", "mine", {{"certificateURL", "https://example.vn/d.jpg"}})
            .ok());
}

// An owner's edit goes (back) to review, a rejected listing's too (the road a rejection asks for); only a
// listing moderation disabled stays so.
TEST_F(UserWriteRulesTest, AnOwnersEditGoesBackToReviewUnlessDisabled) {
    // Status before the edit and after it: published 1 and waiting 11 end at 11, rejected 12 goes
    // to 11, and disabled 2 stays 2.
    struct Case {
        qint64 before, after;
    };
    const Case cases[] = {{1, 11}, {11, 11}, {2, 2}, {12, 11}};
    for (const Case& c : cases) {
        // The status is placed through the console before each owner's edit.
        ASSERT_FALSE(learner.console().update("Businesses", "mine", {{"publishStatus", c.before}}));
        ASSERT_TRUE(update(learner.documents(), "Businesses", "mine",
                           {{"name", "Trường mới"}, {"updateAt", Value::serverTimestamp()}})
                        .ok())
            << c.before;
        // The service sets the status on the edit, which itself sent no status.
        EXPECT_EQ(stored("Businesses", "mine").at("publishStatus").integer(), c.after) << c.before;
        // Sending another status along is no way out of it.
        EXPECT_EQ(
            update(learner.documents(), "Businesses", "mine", {{"name", "B"}, {"publishStatus", 1}}).code(),
            Code::PermissionDenied)
            << c.before;
    }
}

} // namespace
