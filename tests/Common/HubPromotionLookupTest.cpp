// The one-promotion read the hub's promotion links use, and the promotion record it makes.
#include "Managers/CloudManagersTestSupport.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"

namespace cloud = platform::cloud;

namespace {

// Checks QRVDataProviderManager::getPromotionAd against documents written through the test
// console. The cases are a full published document read into every field, badly typed fields left
// empty, and a missing identifier, absent document or refused read answering failure. It also
// checks the built-in banner constructor. Answer gathers what the callback receives. lookUp
// requires that the callback comes after the call has returned and exactly once, waiting for it
// and then pausing briefly to catch a second call.
struct Answer {
    // Counts callbacks so lookUp can require exactly one.
    int calls = 0;
    // Starts true, so the failure cases pass only if the callback really reported false.
    bool success = true;
    std::shared_ptr<QRVPromotionAd> promotion;
};

} // namespace

class HubPromotionLookupTest : public CloudManagersTest {
protected:
    Answer lookUp(const std::optional<QString>& documentID) {
        Answer answer;
        // answer is captured by reference, so lookUp must not return before the callback has run;
        // the wait below keeps that order.
        QRVDataProviderManager::getPromotionAd(documentID, [&answer](bool success, auto promotion) {
            ++answer.calls;
            answer.success = success;
            answer.promotion = std::move(promotion);
        });
        // No calls right after the request means the answer arrives later, from the event loop.
        EXPECT_EQ(answer.calls, 0) << "answered before the call returned";
        EXPECT_TRUE(waitFor([&] { return answer.calls > 0; }));
        // A short pause after the first answer gives a duplicate callback time to arrive, so the
        // count of one means something.
        QTest::qWait(20);
        EXPECT_EQ(answer.calls, 1);
        return answer;
    }
};

TEST_F(HubPromotionLookupTest, APublishedDocumentIsReadIntoEveryField) {
    const QDateTime created = QDateTime::fromString("2024-03-01T08:00:00Z", Qt::ISODate);
    const QDateTime published = QDateTime::fromString("2024-03-02T09:30:00Z", Qt::ISODate);
    // set returns something false on success, so ASSERT_FALSE stops the test if seeding fails.
    ASSERT_FALSE(services->console().set("PromotionAds", "p1",
                                         {{"createAt", cloud::Timestamp::fromDateTime(created)},
                                          {"publishAt", cloud::Timestamp::fromDateTime(published)},
                                          {"publishStatus", 1},
                                          {"priorityIndex", 3},
                                          {"title", "Khuyến mãi"},
                                          {"bannerURL", "https://example.org/banner.png"},
                                          {"actionType", "QRV_InternalContent"},
                                          {"contentType", "QRV_Question"},
                                          {"contentID", "42"},
                                          {"targetURL", "https://example.org/more"}}));

    const Answer answer = lookUp("p1");
    ASSERT_TRUE(answer.success);
    ASSERT_NE(answer.promotion, nullptr);
    const QRVPromotionAd& p = *answer.promotion;
    EXPECT_EQ(p.documentID, "p1");
    ASSERT_TRUE(p.documentSnapshot);
    EXPECT_EQ(p.documentSnapshot->id(), "p1");
    EXPECT_EQ(p.createAt, created);
    EXPECT_EQ(p.publishAt, published);
    EXPECT_EQ(p.publishStatus, QRVContentEnableStatus(QRVContentEnableStatus::enable));
    EXPECT_EQ(p.priorityIndex, 3);
    EXPECT_EQ(p.title, "Khuyến mãi");
    EXPECT_EQ(p.bannerURL, QUrl("https://example.org/banner.png"));
    // A document supplies a banner URL but no image, so bannerImage stays empty.
    EXPECT_FALSE(p.bannerImage);
    EXPECT_EQ(p.actionType, QRVActionType(QRVActionType::internalContent));
    EXPECT_EQ(p.internalContentType, QRVContentType(QRVContentType::question));
    EXPECT_EQ(p.internalContentID, "42");
    EXPECT_EQ(p.extBrowserURL, QUrl("https://example.org/more"));
    // Writing the status back yields the same value that was read, publishStatus 1.
    EXPECT_EQ(p.dictionaryForPublishStatus(), (cloud::Fields{{"publishStatus", 1}}));
}

TEST_F(HubPromotionLookupTest, BadlyTypedFieldsAreSkippedAndAStatuslessPromotionWritesWaitingForReview) {
    // An unpublished promotion is for administrators' eyes only.
    services->accounts().createAccount(kQRVAdminUserIDs().first(),
                                       platform::cloud::Credential::facebookProviderID, "fb-admin",
                                       QString("Quản trị"));
    signIn("fb-admin", "Quản trị");
    // Each field has the wrong type or an unusable value. Status 5 is not accepted, 1.5 is not an
    // integer, the title is a number, the URL does not parse as an address and the action is
    // unknown.
    ASSERT_FALSE(services->console().set("PromotionAds", "p2",
                                         {{"publishStatus", 5},
                                          {"priorityIndex", 1.5},
                                          {"title", 7},
                                          {"bannerURL", "not an address"},
                                          {"actionType", "QRV_Unknown"}}));
    const Answer answer = lookUp("p2");
    ASSERT_TRUE(answer.success);
    ASSERT_NE(answer.promotion, nullptr);
    const QRVPromotionAd& p = *answer.promotion;
    EXPECT_EQ(p.publishStatus, std::nullopt);
    // A missing priority falls back to 0, while the other unreadable fields stay empty.
    EXPECT_EQ(p.priorityIndex, 0);
    EXPECT_EQ(p.title, std::nullopt);
    EXPECT_EQ(p.bannerURL, std::nullopt);
    EXPECT_EQ(p.actionType, std::nullopt);
    // With no status read, the write-back carries 11 rather than nothing, the value the test name
    // calls waiting for review.
    EXPECT_EQ(p.dictionaryForPublishStatus(), (cloud::Fields{{"publishStatus", 11}}));
}

TEST_F(HubPromotionLookupTest, NoIdentifierAMissingDocumentOrAFailedReadAnswerNoPromotion) {
    // An absent identifier still answers through the callback exactly once, with failure.
    EXPECT_FALSE(lookUp(std::nullopt).success);
    const Answer missing = lookUp("nothing-here");
    EXPECT_FALSE(missing.success);
    EXPECT_EQ(missing.promotion, nullptr);

    // The service refuses the identifier: logged, no promotion.
    const Answer refused = lookUp("a/b");
    EXPECT_FALSE(refused.success);
    EXPECT_EQ(refused.promotion, nullptr);
    // home is the fixture's test home, and the refused read must leave at least one log line
    // there.
    EXPECT_FALSE(home.logLines().isEmpty());
}

TEST(HubPromotionRecord, ABuiltInBannerHasOnlyItsActionAndPicture) {
    // An 8 by 2 pixmap, whose size shows later that this same picture was stored.
    QPixmap picture(8, 2);
    const QRVPromotionAd banner(QRVActionType::guidingOnThi3Buoc, picture);
    EXPECT_EQ(banner.actionType, QRVActionType(QRVActionType::guidingOnThi3Buoc));
    ASSERT_TRUE(banner.bannerImage);
    EXPECT_EQ(banner.bannerImage->size(), QSize(8, 2));
    // Every document field stays empty and the priority stays 0, since no document was read.
    EXPECT_EQ(banner.documentID, std::nullopt);
    EXPECT_EQ(banner.internalContentType, std::nullopt);
    EXPECT_EQ(banner.priorityIndex, 0);
}
