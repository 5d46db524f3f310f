// The community sample a fresh home starts with holds together: the statistics are what the service would
// count, reviews keep the one-per-person rule, listings name divisions that exist, pictures are stored, and
// each kind of document passes its public reads.
#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVWard.h"
#include "DirectoryTestSupport.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/Foundation/Folders.h"
#include "support/AppServiceRules.h"

#include <QDir>
#include <QPixmap>
#include <QSet>

#include <map>

namespace {

namespace cloud = platform::cloud;

// Before each test, the shared services are reset and configured with the app rules and the
// bundle's sample file as seed, and all() reads whole collections through the console.
class CommunitySampleTest : public DirectoryScreenTest {
protected:
    void SetUp() override {
        DirectoryScreenTest::SetUp();
        // The launch's services, started on a fresh home with the bundle's sample.
        cloud::CloudServices::resetShared();
        cloud::ServiceConfiguration configuration;
        configuration.seedFile = QDir(platform::folders::bundle()).filePath("Community/CommunitySample.json");
        // A fatal failure in SetUp keeps the test body from running, so a missing sample shows up
        // here and not as empty collections later.
        ASSERT_TRUE(QFileInfo::exists(configuration.seedFile));
        services = &cloud::CloudServices::configure(withAppRules(configuration));
    }

    std::vector<cloud::DocumentSnapshot> all(const QString& collection) {
        std::vector<cloud::DocumentSnapshot> found;
        // query returns an error, and an empty one means success. On an error the failure is
        // recorded and whatever found holds is returned.
        EXPECT_FALSE(services->console().query(cloud::Query(collection), found));
        return found;
    }
};

TEST_F(CommunitySampleTest, StatisticsAreWhatTheServiceCountsFromThePublishedReviews) {
    const auto listings = all("Businesses");
    // At least ten listings, so the checks cover more than a handful of documents.
    ASSERT_GE(listings.size(), 10u);
    // A signed-in person refreshing each listing's statistics makes the service count them again.
    const QString token =
        services->identityProvider().issueFacebookToken({"fb-check", "Kiểm tra", QString()});
    bool signedIn = false;
    // documents() writes as the signed-in person, unlike console(), so sign-in has to finish
    // before the loop.
    services->accounts().signIn(cloud::Credential::facebook(token), [&](auto, auto) { signedIn = true; });
    ASSERT_TRUE(waitFor([&] { return signedIn; }));
    for (const auto& listing : listings) {
        const cloud::Fields seeded = listing.data();
        bool done = false;
        // A count of zero is written on purpose. If it were stored as written, the comparison
        // below would fail for every listing that has reviews.
        services->documents().updateData("Businesses", listing.id(), {{"reviewCount", 0}}, [&](auto error) {
            EXPECT_FALSE(error) << listing.id().toStdString();
            done = true;
        });
        ASSERT_TRUE(waitFor([&] { return done; }));
        cloud::DocumentSnapshot counted;
        ASSERT_FALSE(services->console().get("Businesses", listing.id(), counted));
        // The integer statistics must match exactly. The averages are quotients, so they are
        // compared within 1e-9, after an assertion that the seeded value holds a double and can be
        // dereferenced.
        for (const char* key : {"reviewCount", "reviewTotalScore"})
            EXPECT_EQ(seeded.at(key), counted.data().at(key)) << listing.id().toStdString() << " " << key;
        for (const char* key : {"reviewAvg", "rankScore"}) {
            ASSERT_TRUE(seeded.at(key).doubleValue()) << listing.id().toStdString() << " " << key;
            EXPECT_NEAR(*seeded.at(key).doubleValue(), *counted.data().at(key).doubleValue(), 1e-9)
                << listing.id().toStdString() << " " << key;
        }
    }
}

TEST_F(CommunitySampleTest, ReviewsListingsAndPicturesFollowTheRules) {
    QSet<QString> listingIDs;
    QSet<qint64> provinces;
    for (const auto& listing : all("Businesses")) {
        listingIDs << listing.id();
        const QRVBusiness b(listing);
        // Province and district are required. The ward is checked only when it is present and not
        // 0.
        ASSERT_TRUE(b.provinceID && b.districtID) << listing.id().toStdString();
        provinces << *b.provinceID;
        std::shared_ptr<QRVProvince> province;
        // When no province matches, province stays null and the assertion stops the test.
        for (const auto& p : QRVDatabaseManager::shared().provinces())
            if (p->provinceID == *b.provinceID)
                province = p;
        ASSERT_TRUE(province) << listing.id().toStdString();
        EXPECT_EQ(province->name, b.provinceName);
        std::shared_ptr<QRVDistrict> district;
        for (const auto& d : QRVDatabaseManager::shared().districts(*b.provinceID))
            if (d->districtID == *b.districtID)
                district = d;
        ASSERT_TRUE(district) << listing.id().toStdString();
        EXPECT_EQ(district->name, b.districtName);
        if (b.wardID && *b.wardID != 0) {
            bool found = false;
            for (const auto& w : QRVDatabaseManager::shared().wards(*b.districtID))
                found = found || (w->wardID == *b.wardID && w->name == b.wardName);
            EXPECT_TRUE(found) << listing.id().toStdString();
        }
        if (b.avatarURL) {
            EXPECT_TRUE(QRVDataProviderManager::isPictureAddress(b.avatarURL)) << listing.id().toStdString();
            // When files() has no file for the address, the empty path gives a null pixmap and the
            // check fails.
            EXPECT_FALSE(QPixmap(services->files().fileOf(*b.avatarURL).value_or(QString())).isNull())
                << listing.id().toStdString();
        }
    }
    EXPECT_GE(provinces.size(), 4);

    QMap<QString, int> perListing;
    for (const auto& document : all("Reviews")) {
        const QRVReview r(document);
        ASSERT_TRUE(r.businessID && r.userID);
        // The document id is derived from the listing and the person. Ids are unique within a
        // collection, so each person can hold at most one review of a listing.
        EXPECT_EQ(document.id(), QRVReview::documentIDFor(*r.businessID, *r.userID));
        EXPECT_TRUE(listingIDs.contains(*r.businessID)) << document.id().toStdString();
        EXPECT_GE(r.rating, 1);
        EXPECT_LE(r.rating, 5);
        // Only enabled reviews count toward a listing's page.
        if (r.publishStatus == QRVContentEnableStatus::enable)
            ++perListing[*r.businessID];
    }
    // One listing has more reviews than a page holds.
    EXPECT_GT(*std::max_element(perListing.begin(), perListing.end()), 8);
}

TEST_F(CommunitySampleTest, TheOtherCollectionsPassTheirPublicReads) {
    bool arrived = false;
    std::vector<std::shared_ptr<QRVPromotionAd>> promotions;
    // The callback sets arrived whether or not the call succeeded. With a null list, promotions
    // stays empty and the size check fails.
    QRVDataProviderManager::getPromotionAds(nullptr, 100, [&](bool, auto list) {
        arrived = true;
        if (list)
            promotions = *list;
    });
    ASSERT_TRUE(waitFor([&] { return arrived; }));
    ASSERT_EQ(promotions.size(), 2u);
    for (const auto& promotion : promotions) {
        EXPECT_TRUE(promotion->actionType);
        EXPECT_TRUE(QRVDataProviderManager::isPictureAddress(promotion->bannerURL));
    }
    std::vector<cloud::DocumentSnapshot> published;
    // Uses the same public-content filters and newest-first order as the app's own read of
    // notifications.
    ASSERT_FALSE(services->console().query(
        QRVDataProviderManager::withPublicContentFilters(cloud::Query("Notifications"))
            .orderBy("publishAt", cloud::Query::Direction::Descending),
        published));
    EXPECT_GE(published.size(), 3u);
    EXPECT_FALSE(all("Offers").empty());
    QSet<qint64> commented;
    // Collects the distinct questionIDs, so at least three questions must have comments.
    for (const auto& comment : all("QuestionComments"))
        commented << *comment.data().at("questionID").integer();
    EXPECT_GE(commented.size(), 3);
}

TEST_F(CommunitySampleTest, APromotionOrNotificationOpensTheOfferItNames) {
    std::map<QString, QString> offerTitles;
    for (const auto& offer : all("Offers"))
        offerTitles[offer.id()] = offer.data().at("title").text().value_or("");
    int links = 0;
    for (const char* collection : {"PromotionAds", "Notifications"}) {
        for (const auto& link : all(collection)) {
            const cloud::Fields& fields = link.data();
            // Only links whose contentType is the text QRV_Offer are checked. Every other link is
            // skipped.
            if (!fields.contains("contentType") || fields.at("contentType").text() != QString("QRV_Offer"))
                continue;
            ++links;
            SCOPED_TRACE(link.id().toStdString());
            const QString target = fields.at("contentID").text().value_or("");
            // The named offer must exist, and the link's title must equal that offer's title.
            ASSERT_TRUE(offerTitles.count(target));
            EXPECT_EQ(fields.at("title").text(), offerTitles[target]);
        }
    }
    EXPECT_GE(links, 2);
}

TEST_F(CommunitySampleTest, AStoreThatHoldsAnythingIsNotSeededAgain) {
    const auto before = all("Businesses").size();
    // Removes the first listing, which needs the collection to be non-empty.
    ASSERT_FALSE(services->console().remove("Businesses", all("Businesses").front().id()));
    cloud::CloudServices::resetShared();
    cloud::ServiceConfiguration configuration;
    configuration.seedFile = QDir(platform::folders::bundle()).filePath("Community/CommunitySample.json");
    services = &cloud::CloudServices::configure(withAppRules(configuration));
    // The count is one lower after configuring again with the same seed. So the second configure
    // kept the remaining documents and did not add the removed listing back.
    EXPECT_EQ(all("Businesses").size(), before - 1);
}

} // namespace
