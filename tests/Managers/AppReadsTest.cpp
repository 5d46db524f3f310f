// Every list read of the app's screens, and the statistics count the rules make, against the service as the
// app configures it: each is served by a declared index (the service refuses any other query as needing one).
#include "CloudManagersTestSupport.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVWard.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"

namespace cloud = platform::cloud;

namespace {

class AppReadsTest : public CloudManagersTest {};

// Seeds one document for each kind of read below, signs in an administrator, then runs every read
// in turn and requires each one to answer with success.
TEST_F(AppReadsTest, EveryReadOfTheScreensIsServedByADeclaredIndex) {
    // Converts whole seconds to a service timestamp through microseconds; at(2) is 2,000,000 µs,
    // so the three seeded documents get distinct, ordered creation times.
    const auto at = [](qint64 seconds) { return cloud::Timestamp::fromMicroseconds(seconds * 1000000); };
    // A published listing whose province, district and ward IDs equal the ones given to the
    // directory reads below, so every directory filter has a document to match.
    ASSERT_FALSE(services->console().set("Businesses", "b1",
                                         {{"userID", "owner"},
                                          {"provinceID", 1},
                                          {"districtID", 6},
                                          {"wardID", 5},
                                          {"publishStatus", 1},
                                          {"rankScore", 1.0},
                                          {"createAt", at(1)},
                                          {"updateAt", at(1)}}));
    // The ID joins the listing and the author with an underscore, the same form documentIDFor
    // builds, so the reader's own review can be found for listing "b1".
    ASSERT_FALSE(services->console().set("Reviews", "b1_reader",
                                         {{"userID", "reader"},
                                          {"businessID", "b1"},
                                          {"rating", 4},
                                          {"publishStatus", 1},
                                          {"createAt", at(2)}}));
    // Its questionID matches the question whose comments are read below.
    ASSERT_FALSE(services->console().set("QuestionComments", "c1",
                                         {{"questionID", 7}, {"pinIndex", 0}, {"createAt", at(3)}}));
    // The account takes the first administrator ID, so the moderation reads run with an
    // administrator signed in.
    services->accounts().createAccount(kQRVAdminUserIDs().first(), cloud::Credential::facebookProviderID,
                                       "fb-admin", QString("Quản trị"));
    const auto administrator = signIn("fb-admin", "Quản trị");
    ASSERT_TRUE(administrator);

    QRVQuestion question;
    question.questionID = 7;
    QRVProvince province;
    province.provinceID = 1;
    QRVDistrict district;
    district.districtID = 6;
    QRVWard ward;
    ward.wardID = 5;
    // Held by shared_ptr because updateBusinessReviewInfos takes the listing that way; the other
    // reads get the raw pointer.
    auto listing = std::make_shared<QRVBusiness>();
    listing->documentID = "b1";
    const std::optional<QString> owner = QString("owner"), reader = QString("reader");

    using Manager = QRVDataProviderManager;
    using Done = std::function<void(bool)>;
    // Builds a directory read for one place filter. The inner lambda copies the three pointers;
    // the objects they point to live in this test body and outlive every read.
    auto directory = [&](const QRVProvince* p, const QRVDistrict* d, const QRVWard* w) {
        return [=](Done done) {
            // Only the success flag is kept; the listings handed to the completion are dropped.
            Manager::getBusinesses(p, d, w, nullptr, 8, [done](bool ok, auto) { done(ok); });
        };
    };
    // Each entry pairs a label, printed when that read fails, with a read that reports nothing but
    // success.
    const std::vector<std::pair<const char*, std::function<void(Done)>>> reads = {
        {"a question's comments",
         [&](Done done) {
             Manager::getQuestionComments(&question, nullptr, 8, [done](bool ok, auto) { done(ok); });
         }},
        {"the dashboard's promotions",
         [&](Done done) { Manager::getPromotionAds(nullptr, 10, [done](bool ok, auto) { done(ok); }); }},
        {"the notifications",
         [&](Done done) { Manager::getNotifications(nullptr, 30, [done](bool ok, auto) { done(ok); }); }},
        {"the directory of the country", directory(nullptr, nullptr, nullptr)},
        {"the directory of a province", directory(&province, nullptr, nullptr)},
        {"the directory of a district", directory(&province, &district, nullptr)},
        {"the directory of a ward", directory(&province, &district, &ward)},
        {"the directory of a ward alone", directory(nullptr, nullptr, &ward)},
        {"the owner's listing",
         [&](Done done) { Manager::getMyBusiness(owner, [done](bool ok, auto) { done(ok); }); }},
        {"a listing's reviews",
         [&](Done done) {
             Manager::getReviews(listing.get(), nullptr, 8, [done](bool ok, auto) { done(ok); });
         }},
        {"a reader's own review",
         [&](Done done) {
             Manager::getMyReview(listing.get(), reader, [done](bool ok, auto) { done(ok); });
         }},
        {"a listing's statistics counted again",
         [&](Done done) {
             // Recounting a listing's review statistics also runs a query, so it is checked
             // alongside the screen reads.
             Manager::updateBusinessReviewInfos(listing, [done](bool ok, auto) { done(ok); });
         }},
        {"moderation: the comments",
         [&](Done done) {
             Manager::getAllQuestionComments(nullptr, 30, [done](bool ok, auto, auto) { done(ok); });
         }},
        {"moderation: the listings",
         [&](Done done) {
             // std::nullopt asks for listings of every status; the next read gives status 11.
             Manager::getAllBusinesses(std::nullopt, nullptr, 12, [done](bool ok, auto, auto) { done(ok); });
         }},
        {"moderation: the listings of a status",
         [&](Done done) {
             Manager::getAllBusinesses(11, nullptr, 12, [done](bool ok, auto, auto) { done(ok); });
         }},
        {"moderation: the promotions",
         [&](Done done) {
             Manager::getAllPromotionAds(nullptr, 20, [done](bool ok, auto, auto) { done(ok); });
         }},
        {"moderation: the reviews",
         [&](Done done) { Manager::getAllReviews(nullptr, 12, [done](bool ok, auto, auto) { done(ok); }); }},
        {"moderation: the feedback",
         [&](Done done) { Manager::getUserFeedbacks(30, [done](bool ok, auto, auto) { done(ok); }); }},
    };
    // The reads run one at a time: each is answered before the next starts, so service state from
    // one cannot leak into the next.
    for (const auto& [label, read] : reads) {
        // Stays empty until the completion runs, so waitFor can tell "not answered yet" from
        // "answered with failure".
        std::optional<bool> success;
        read([&](bool ok) { success = ok; });
        // ASSERT ends the test if a read never answers, and the label names it.
        ASSERT_TRUE(waitFor([&] { return success.has_value(); })) << label;
        EXPECT_TRUE(*success) << label;
    }
}

} // namespace
