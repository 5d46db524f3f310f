// The administrators' reads and writes: every status is seen, the service refuses anyone else, status writes
// send the status alone, and notification edits skip space-only texts.
#include "CloudManagersTestSupport.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVOffer.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

namespace cloud = platform::cloud;

namespace {

// Converts whole seconds to a timestamp in microseconds, so at(3) is 3,000,000 µs. It is used to
// fix the newest-first order.
cloud::Timestamp at(qint64 seconds) {
    return cloud::Timestamp::fromMicroseconds(seconds * 1000000);
}

class ModerationCloudTest : public CloudManagersTest {
protected:
    void SetUp() override {
        CloudManagersTest::SetUp();
        auto& console = services->console();
        // console.set answers false on success. Businesses get statuses 1, 11, 12 and 2 with
        // createAt 1 to 4, so newest first is b4, b3, b2, b1.
        ASSERT_FALSE(console.set("Businesses", {{"b1", {{"publishStatus", 1}, {"createAt", at(1)}}},
                                                {"b2", {{"publishStatus", 11}, {"createAt", at(2)}}},
                                                {"b3", {{"publishStatus", 12}, {"createAt", at(3)}}},
                                                {"b4", {{"publishStatus", 2}, {"createAt", at(4)}}}}));
        // Promotions are seeded out of status order so the order of the read can be checked.
        ASSERT_FALSE(console.set("PromotionAds", {{"p12", {{"publishStatus", 12}, {"title", "R"}}},
                                                  {"p2", {{"publishStatus", 2}}},
                                                  {"p11", {{"publishStatus", 11}}},
                                                  {"p1", {{"publishStatus", 1}}}}));
        ASSERT_FALSE(console.set(
            "UserFeedbacks",
            {{"f1", {{"createAt", at(1)}}}, {"f2", {{"createAt", at(2)}}}, {"f3", {{"createAt", at(3)}}}}));
        ASSERT_FALSE(console.set("QuestionComments", "c1", {{"questionID", 1}, {"createAt", at(1)}}));
        ASSERT_FALSE(console.set(
            "Notifications", "n1",
            {{"title", "Tin"}, {"message", "Nội dung"}, {"publishStatus", 1}, {"publishAt", at(1)}}));
    }

    void signInAsAdministrator() {
        // The account is created under the first administrator user ID with a Facebook credential,
        // and only then signed in through that credential.
        services->accounts().createAccount(kQRVAdminUserIDs().first(), cloud::Credential::facebookProviderID,
                                           "fb-admin", QString("Quản trị"));
        signIn("fb-admin", "Quản trị");
    }

    // arrived is kept apart from success so that a failing answer can be told from no answer at
    // all.
    template <typename Record> struct List {
        bool arrived = false;
        bool success = false;
        std::vector<std::shared_ptr<Record>> records;
        std::optional<cloud::CloudError> error;
        QStringList ids() const {
            QStringList found;
            for (const auto& r : records)
                found << r->documentID.value_or("");
            return found;
        }
    };
    template <typename Record, typename Call> List<Record> read(Call call) {
        List<Record> answer;
        call([&](bool ok, std::optional<std::vector<std::shared_ptr<Record>>> records,
                 std::optional<cloud::CloudError> error) {
            answer.arrived = true;
            answer.success = ok;
            if (records)
                answer.records = *records;
            answer.error = std::move(error);
        });
        EXPECT_TRUE(waitFor([&] { return answer.arrived; }));
        return answer;
    }
    // Success of a write that answers a truth value first.
    template <typename Call> bool write(Call call) {
        std::optional<bool> answer;
        // Any arguments after the truth value are ignored. If no answer comes, value_or counts it
        // as a failure.
        call([&](bool ok, auto...) { answer = ok; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(false);
    }
    // Reads the stored fields directly through the console, not through the managers under test.
    cloud::Fields stored(const QString& collection, const QString& id) {
        cloud::DocumentSnapshot snapshot;
        services->console().get(collection, id, snapshot);
        return snapshot.data();
    }
};

TEST_F(ModerationCloudTest, AdministratorsReadEveryStatusInTheListsOrder) {
    signInAsAdministrator();
    const auto businesses = read<QRVBusiness>(
        [](auto done) { QRVDataProviderManager::getAllBusinesses(std::nullopt, nullptr, 3, done); });
    EXPECT_TRUE(businesses.success);
    ASSERT_EQ(businesses.ids(), QStringList({"b4", "b3", "b2"}));
    const auto next = read<QRVBusiness>([&](auto done) {
        // The last record of the first page is passed as the cursor, so the next page holds only
        // the remaining b1.
        QRVDataProviderManager::getAllBusinesses(std::nullopt, businesses.records.back().get(), 3, done);
    });
    EXPECT_EQ(next.ids(), QStringList({"b1"}));
    const auto waiting =
        read<QRVBusiness>([](auto done) { QRVDataProviderManager::getAllBusinesses(11, nullptr, 12, done); });
    EXPECT_EQ(waiting.ids(), QStringList({"b2"}));

    const auto promotions = read<QRVPromotionAd>(
        [](auto done) { QRVDataProviderManager::getAllPromotionAds(nullptr, 20, done); });
    // Promotions come in ascending publishStatus order: 1, 2, 11, 12.
    EXPECT_EQ(promotions.ids(), QStringList({"p1", "p2", "p11", "p12"}));

    const auto feedback =
        read<QRVUserFeedback>([](auto done) { QRVDataProviderManager::getUserFeedbacks(2, done); });
    ASSERT_EQ(feedback.records.size(), 2u);
    EXPECT_EQ(feedback.records[0]->documentID, "f3");
    EXPECT_EQ(feedback.records[1]->documentID, "f2");

    const auto none =
        read<QRVReview>([](auto done) { QRVDataProviderManager::getAllReviews(nullptr, 12, done); });
    EXPECT_TRUE(none.success); // an empty collection is an empty list, not a failure
    EXPECT_TRUE(none.records.empty());
}

TEST_F(ModerationCloudTest, TheServiceRefusesEveryoneElse) {
    // Each refusal is checked both with nobody signed in and with a signed-in learner who is not
    // an administrator.
    for (bool signedIn : {false, true}) {
        if (signedIn)
            signIn("fb-learner", "Lan");
        SCOPED_TRACE(signedIn ? "a learner" : "nobody signed in");
        EXPECT_FALSE((read<QRVBusiness>([](auto done) {
                          QRVDataProviderManager::getAllBusinesses(std::nullopt, nullptr, 12, done);
                      }).success));
        EXPECT_FALSE((read<QRVComment>([](auto done) {
                          QRVDataProviderManager::getAllQuestionComments(nullptr, 30, done);
                      }).success));
        const auto feedback =
            read<QRVUserFeedback>([](auto done) { QRVDataProviderManager::getUserFeedbacks(30, done); });
        EXPECT_FALSE(feedback.success);
        // The refusal comes with its reason, for the list to show.
        ASSERT_TRUE(feedback.error);
        EXPECT_EQ(feedback.error->localizedDescription(), "Missing or insufficient permissions.");
        // A snapshot with no data, holding only the collection and identifier, is enough to target
        // the write.
        auto promotion =
            std::make_shared<QRVPromotionAd>(cloud::DocumentSnapshot("PromotionAds", "p12", nullptr));
        promotion->publishStatus = QRVContentEnableStatus::enable;
        EXPECT_FALSE(write(
            [&](auto done) { QRVDataProviderManager::updatePromotionAdPublishStatus(promotion, done); }));
        auto comment =
            std::make_shared<QRVComment>(cloud::DocumentSnapshot("QuestionComments", "c1", nullptr));
        EXPECT_FALSE(write([&](auto done) { QRVDataProviderManager::deleteQuestionComment(comment, done); }));
    }
    // After both rounds, the promotion still has status 12 and the comment still exists, so no
    // refused write changed anything.
    EXPECT_EQ(stored("PromotionAds", "p12").at("publishStatus").integer(), 12);
    EXPECT_FALSE(stored("QuestionComments", "c1").empty());
}

TEST_F(ModerationCloudTest, StatusWritesSendTheStatusAloneAndDeletesNeedAnIdentifier) {
    signInAsAdministrator();
    auto promotions = read<QRVPromotionAd>(
        [](auto done) { QRVDataProviderManager::getAllPromotionAds(nullptr, 20, done); });
    ASSERT_FALSE(promotions.records.empty());
    auto rejected = promotions.records.back();
    ASSERT_EQ(rejected->documentID, "p12");
    rejected->publishStatus = QRVContentEnableStatus::enable;
    // The title change stays local: the stored title is still "R", and the document keeps its two
    // fields.
    rejected->title = "Đổi tên"; // not written
    EXPECT_TRUE(
        write([&](auto done) { QRVDataProviderManager::updatePromotionAdPublishStatus(rejected, done); }));
    const auto fields = stored("PromotionAds", "p12");
    // enable is stored as 1, and rejected is stored as 12 below.
    EXPECT_EQ(fields.at("publishStatus").integer(), 1);
    EXPECT_EQ(fields.at("title").text(), "R");
    EXPECT_EQ(fields.size(), 2u);

    auto business = std::make_shared<QRVBusiness>(cloud::DocumentSnapshot("Businesses", "b2", nullptr));
    business->publishStatus = QRVContentEnableStatus::rejected;
    EXPECT_TRUE(
        write([&](auto done) { QRVDataProviderManager::updateBusinessPublishStatus(business, done); }));
    EXPECT_EQ(stored("Businesses", "b2").at("publishStatus").integer(), 12);
    // Without a document identifier, the write answers false.
    business->documentID.reset();
    EXPECT_FALSE(
        write([&](auto done) { QRVDataProviderManager::updateBusinessPublishStatus(business, done); }));

    auto feedback =
        read<QRVUserFeedback>([](auto done) { QRVDataProviderManager::getUserFeedbacks(30, done); });
    ASSERT_EQ(feedback.records.size(), 3u);
    EXPECT_TRUE(
        write([&](auto done) { QRVDataProviderManager::deleteUserFeedback(feedback.records[0], done); }));
    EXPECT_EQ(documents("UserFeedbacks").size(), 2u);
    feedback.records[1]->documentID.reset();
    EXPECT_FALSE(
        write([&](auto done) { QRVDataProviderManager::deleteUserFeedback(feedback.records[1], done); }));
}

TEST_F(ModerationCloudTest, NotificationEditsSkipSpaceOnlyTextsAndSaySuccess) {
    signInAsAdministrator();
    window->setRootViewController(std::make_unique<platform::ui::ViewController>());
    const auto alertShown = [&] {
        return qobject_cast<platform::ui::AlertController*>(window->topMostViewController()) != nullptr;
    };
    // A space-only title and a missing identifier are both skipped. No alert appears within 300
    // ms, and the stored title stays "Tin".
    QRVDataProviderManager::updateNotificationTitle(QString("n1"), QString("   "));
    QRVDataProviderManager::updateNotificationTitle(std::nullopt, QString("Tin mới"));
    EXPECT_FALSE(waitFor(alertShown, 300));
    EXPECT_EQ(stored("Notifications", "n1").at("title").text(), "Tin");

    // A message of a single newline is not skipped: it is written, and a "Success" alert with no
    // message body follows.
    QRVDataProviderManager::updateNotificationMessage(QString("n1"), QString("\n"));
    ASSERT_TRUE(waitFor(alertShown));
    auto* alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
    EXPECT_EQ(alert->alertTitle(), "Success");
    EXPECT_FALSE(alert->message());
    EXPECT_EQ(stored("Notifications", "n1").at("message").text(), "\n");
    EXPECT_EQ(stored("Notifications", "n1").at("title").text(), "Tin");
}

TEST_F(ModerationCloudTest, OffersAreReadByIdentifierAndAMissingOneFails) {
    ASSERT_FALSE(services->console().set("Offers", "o1",
                                         {{"publishStatus", 1},
                                          {"publishAt", at(1)},
                                          {"content", "<p>Ưu đãi</p>"},
                                          {"actionTitle", "Đăng ký"},
                                          {"actionBGColor", " #ff8800 "},
                                          {"actionType", "QRV_ExternalBrowserRUL"},
                                          {"targetURL", "https://example.com"}}));
    const auto get = [&](std::optional<QString> id) {
        std::optional<std::pair<bool, std::shared_ptr<QRVOffer>>> answer;
        // The callback's answer is captured once, and a missing answer turns into a false pair
        // with no offer.
        QRVDataProviderManager::getOffer(id, [&](bool ok, auto offer) { answer.emplace(ok, offer); });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); }));
        return answer.value_or(std::pair<bool, std::shared_ptr<QRVOffer>>{});
    };
    const auto [found, offer] = get(QString("o1"));
    ASSERT_TRUE(found && offer);
    EXPECT_EQ(offer->content, "<p>Ưu đãi</p>");
    EXPECT_EQ(offer->actionTitle, "Đăng ký");
    EXPECT_EQ(offer->actionBGColor, QColor(255, 136, 0));
    EXPECT_TRUE(offer->actionType);
    // An unknown identifier and a missing identifier both answer false.
    EXPECT_FALSE(get(QString("none")).first);
    EXPECT_FALSE(get(std::nullopt).first);
}

TEST(OfferRecord, TheButtonColourNeedsExactlySixHexadecimalDigits) {
    // Surrounding spaces and repeated leading '#' signs are accepted. Three digits,
    // non-hexadecimal digits, seven digits and an empty text give no colour.
    const std::pair<const char*, std::optional<QColor>> cases[] = {
        {"#1a2B3c", QColor(0x1A, 0x2B, 0x3C)},
        {" 1A2B3C ", QColor(0x1A, 0x2B, 0x3C)},
        {"##00ff00", QColor(0, 255, 0)},
        {"#FFF", std::nullopt},
        {"#GG0000", std::nullopt},
        {"#1234567", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [text, colour] : cases)
        EXPECT_EQ(QRVOffer::actionColor(text), colour) << text;
}

} // namespace
