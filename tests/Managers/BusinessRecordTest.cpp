// The listing and review records: what each write map carries, how a document is read back, and the
// one-line address.
#include "Managers/QRVBusiness.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"

#include <gtest/gtest.h>

namespace cloud = platform::cloud;
using cloud::Fields;
using cloud::Value;

namespace {

// One owner ID serves as the account's identifier and as the records' userID.
const QString kOwner = "Ab3dEf6hIj9kLm2nOp5qRs8tUv1w";

// A live account from "facebook.com"; the records below hold it only weakly, so resetting this
// pointer ends it for them.
std::shared_ptr<cloud::User> account(std::optional<QString> name = QString("Lan")) {
    return std::make_shared<cloud::User>(kOwner, "facebook.com", std::move(name),
                                         QUrl("https://example.com/lan.jpg"));
}

// Keys are sorted so comparisons ignore the map's order.
QStringList keys(const Fields& map) {
    QStringList list;
    for (const auto& [key, value] : map)
        list << key;
    list.sort();
    return list;
}

QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// True only when the key is present and holds the server-timestamp placeholder, not a fixed time.
bool isServerTimestamp(const Fields& map, const QString& key) {
    auto it = map.find(key);
    return it != map.end() && it->second.type() == Value::Type::ServerTimestamp;
}

// Fills every editable field and the statistics; promoteStatus is set to promoted to show that a
// create ignores it.
QRVBusiness filledBusiness(const std::shared_ptr<cloud::User>& live) {
    QRVBusiness b;
    b.user = QRVUser::fromFirUser(live);
    b.userID = kOwner;
    b.type = QRVBusinessType::school;
    b.name = "Trường Sao Mai";
    b.nameU = "truong sao mai";
    b.instruction = "Giới thiệu";
    b.avatarPath = "BusinessProfileImages/a.jpg";
    b.avatarURL = QUrl("https://example.com/a.jpg");
    b.certificatePath = "BusinessProfileImages/c.jpg";
    b.certificateURL = QUrl("https://example.com/c.jpg");
    b.phone = "090 123 4567";
    b.email = "";
    b.website = "saomai.vn";
    b.address = "25 Văn Chương";
    b.provinceID = 1;
    b.provinceName = "Hà Nội";
    b.districtID = 6;
    b.districtName = "Đống Đa";
    b.wardID = 5;
    b.wardName = "Văn Miếu";
    b.reviewCount = 3;
    b.reviewTotalScore = 12;
    b.reviewAvg = 4.0;
    b.rankScore = 0.86;
    b.promoteStatus = QRVBusinessPromoteStatus::promoted;
    return b;
}

TEST(BusinessRecord, TheFourWriteMapsCarryWhatTheyShould) {
    const auto live = account();
    const QRVBusiness full = filledBusiness(live);
    const QStringList editable = {"type",       "name",         "nameU",           "instruction",
                                  "avatarPath", "avatarURL",    "certificatePath", "certificateURL",
                                  "phone",      "email",        "website",         "address",
                                  "provinceID", "provinceName", "districtID",      "districtName",
                                  "wardID",     "wardName"};

    const Fields create = full.dictionaryForCreate();
    EXPECT_EQ(keys(create),
              sorted(editable + QStringList{"createAt", "updateAt", "user", "userID", "reviewCount",
                                            "reviewTotalScore", "reviewAvg", "rankScore", "isVerified",
                                            "publishStatus", "promoteStatus"}));
    EXPECT_TRUE(isServerTimestamp(create, "createAt") && isServerTimestamp(create, "updateAt"));
    EXPECT_EQ(create.at("user").map()->at("userID").text(), kOwner);
    // school is written as 2; a document read back with type 1 is teacher.
    EXPECT_EQ(create.at("type").integer(), 2);
    EXPECT_EQ(create.at("email").text(), ""); // present but empty counts as set
    EXPECT_EQ(create.at("avatarURL").text(), "https://example.com/a.jpg");
    EXPECT_EQ(create.at("reviewAvg").doubleValue(), 4.0);
    EXPECT_EQ(create.at("reviewCount").integer(), 3);
    EXPECT_EQ(create.at("isVerified").boolean(), false);
    // The listing's status was never set, and an unset status is written as 11, which reads back
    // as waitingForReview.
    EXPECT_EQ(create.at("publishStatus").integer(), 11);
    EXPECT_EQ(create.at("promoteStatus").integer(), 1); // always normal

    const Fields edit = full.dictionaryForEdit();
    // An edit sends the editable fields and updateAt only: no creation time, owner, statistics or
    // statuses.
    EXPECT_EQ(keys(edit), sorted(editable + QStringList{"updateAt"}));

    QRVBusiness enabled;
    enabled.publishStatus = QRVContentEnableStatus::enable;
    EXPECT_EQ(keys(enabled.dictionaryForPublishStatus()), QStringList({"publishStatus"}));
    EXPECT_EQ(enabled.dictionaryForPublishStatus().at("publishStatus").integer(), 1);
    EXPECT_EQ(enabled.dictionaryForCreate().at("publishStatus").integer(), 1);
    EXPECT_EQ(QRVBusiness().dictionaryForPublishStatus().at("publishStatus").integer(), 11);

    const Fields infos = full.dictionaryForReviewInfos();
    EXPECT_EQ(keys(infos), sorted({"updateAt", "reviewCount", "reviewTotalScore", "reviewAvg", "rankScore"}));
    EXPECT_EQ(infos.at("rankScore").doubleValue(), 0.86);
}

// Without values, the province, district and ward IDs are still written, as 0, while the names and
// other optional fields are left out.
TEST(BusinessRecord, AnEmptyListingWritesZeroDivisionsAndNoNames) {
    const Fields create = QRVBusiness().dictionaryForCreate();
    EXPECT_EQ(keys(create), sorted({"createAt", "updateAt", "provinceID", "districtID", "wardID",
                                    "reviewCount", "reviewTotalScore", "reviewAvg", "rankScore", "isVerified",
                                    "publishStatus", "promoteStatus"}));
    for (const char* key : {"provinceID", "districtID", "wardID"})
        EXPECT_EQ(create.at(key).integer(), 0) << key;
    // An owner whose session ended writes no user map.
    QRVBusiness signedOut;
    auto live = account();
    signedOut.user = QRVUser::fromFirUser(live);
    live.reset();
    EXPECT_FALSE(signedOut.dictionaryForCreate().count("user"));
}

TEST(BusinessRecord, ReadingADocumentTakesOnlyTheShownFieldsOfTheRightType) {
    const Fields data{{"createAt", cloud::Timestamp::fromMicroseconds(1700000000000000)},
                      {"user", Fields{{"userID", kOwner}, {"displayName", "Lan"}}},
                      {"userID", kOwner},
                      {"type", 1},
                      {"name", "Thầy Đức"},
                      {"nameU", "thay duc"},
                      {"avatarPath", "BusinessProfileImages/a.jpg"},
                      {"avatarURL", "https://example.com/a.jpg"},
                      {"certificateURL", "no address"},
                      {"provinceID", 1},
                      {"provinceName", "Hà Nội"},
                      {"reviewCount", 4},
                      {"reviewTotalScore", 18},
                      {"reviewAvg", 4.5},
                      {"rankScore", 0.98},
                      {"isVerified", true},
                      {"publishStatus", 1},
                      {"promoteStatus", 2}};
    // Every field below is stored, but the reader keeps only some of them.
    const QRVBusiness b(cloud::DocumentSnapshot("Businesses", "b1", std::make_shared<const Fields>(data)));
    EXPECT_EQ(b.documentID, "b1");
    EXPECT_TRUE(b.documentSnapshot);
    EXPECT_TRUE(b.createAt);
    ASSERT_TRUE(b.user);
    EXPECT_EQ(b.user->displayName, "Lan");
    // A user read from a document has no live account behind it.
    EXPECT_FALSE(b.user->firUser.lock());
    EXPECT_EQ(b.type, QRVBusinessType::teacher);
    EXPECT_EQ(b.name, "Thầy Đức");
    EXPECT_EQ(b.avatarURL, QUrl("https://example.com/a.jpg"));
    // The text "no address" is not accepted as a URL, so certificateURL stays empty.
    EXPECT_FALSE(b.certificateURL);
    EXPECT_EQ(b.provinceID, 1);
    EXPECT_EQ(b.reviewCount, 4);
    EXPECT_EQ(b.reviewAvg, 4.5);
    EXPECT_EQ(b.publishStatus, QRVContentEnableStatus::enable);
    // What a reader never shows stays at its start value.
    EXPECT_FALSE(b.userID);
    EXPECT_FALSE(b.nameU);
    EXPECT_FALSE(b.avatarPath);
    EXPECT_EQ(b.rankScore, 0);
    EXPECT_FALSE(b.isVerified);
    EXPECT_FALSE(b.promoteStatus);
    // So an edit of a listing read back sends neither the search key nor the file-store paths.
    const Fields edit = b.dictionaryForEdit();
    EXPECT_FALSE(edit.count("nameU") || edit.count("avatarPath") || edit.count("certificatePath"));

    struct Case {
        const char* label;
        Fields data;
        std::optional<QRVBusinessType> type;
        std::optional<QRVContentEnableStatus> status;
        double reviewAvg;
    };
    // A type or status with no case, a type stored as text, and an average stored as a whole
    // number are each left at the start value: unset, or 0 for the average.
    const Case cases[] = {
        {"type 3 and status 5 are no cases",
         {{"type", 3}, {"publishStatus", 5}},
         std::nullopt,
         std::nullopt,
         0},
        {"a type as text", {{"type", "2"}}, std::nullopt, std::nullopt, 0},
        {"an average stored whole", {{"reviewAvg", 4}}, std::nullopt, std::nullopt, 0},
        {"a school waiting",
         {{"type", 2}, {"publishStatus", 11}},
         QRVBusinessType::school,
         QRVContentEnableStatus::waitingForReview,
         0},
    };
    for (const Case& c : cases) {
        const QRVBusiness read(
            cloud::DocumentSnapshot("Businesses", "x", std::make_shared<const Fields>(c.data)));
        EXPECT_EQ(read.type, c.type) << c.label;
        EXPECT_EQ(read.publishStatus, c.status) << c.label;
        EXPECT_EQ(read.reviewAvg, c.reviewAvg) << c.label;
    }
    // A snapshot without data keeps its ID and leaves every field unset.
    const QRVBusiness missing(cloud::DocumentSnapshot("Businesses", "gone", nullptr));
    EXPECT_EQ(missing.documentID, "gone");
    EXPECT_FALSE(missing.name);
}

// Joins the parts that are set and not empty, in the order street, ward, district, province, with
// ", "; an empty street address is skipped like a missing one.
TEST(BusinessRecord, FullAddressJoinsThePartsThatAreSet) {
    struct Case {
        const char* label;
        std::optional<QString> address, ward, district, province;
        QString expected;
    };
    const Case cases[] = {
        {"nothing", {}, {}, {}, {}, ""},
        {"district and province", {}, {}, "Đống Đa", "Hà Nội", "Đống Đa, Hà Nội"},
        {"all four", "25 Văn Chương", "Văn Miếu", "Đống Đa", "Hà Nội",
         "25 Văn Chương, Văn Miếu, Đống Đa, Hà Nội"},
        {"an empty street address", QString(""), {}, {}, "Hà Nội", "Hà Nội"},
        {"only the street address", "Ngõ 34", {}, {}, {}, "Ngõ 34"},
    };
    for (const Case& c : cases) {
        QRVBusiness b;
        b.address = c.address;
        b.wardName = c.ward;
        b.districtName = c.district;
        b.provinceName = c.province;
        EXPECT_EQ(b.fullAddress(), c.expected) << c.label;
    }
}

TEST(ReviewRecord, TheMapNeedsAListingARatingAndALiveAuthor) {
    auto live = account();
    // Builds a review that passes every check: a live author, the author's ID, a listing and a
    // rating of at least 1; its status is set to disable on purpose.
    auto make = [&](qint64 rating) {
        QRVReview r;
        r.user = QRVUser::fromFirUser(live);
        r.userID = kOwner;
        r.businessID = "b1";
        r.rating = rating;
        r.publishStatus = QRVContentEnableStatus::disable;
        return r;
    };
    const QRVReview rated = make(1);
    const auto map = rated.dictionaryForCreate();
    ASSERT_TRUE(map);
    EXPECT_EQ(keys(*map),
              sorted({"createAt", "updateAt", "user", "userID", "businessID", "rating", "publishStatus"}));
    // The create map is written with status 1 even though the review held disable.
    EXPECT_EQ(map->at("publishStatus").integer(), 1); // written enabled whatever it held
    EXPECT_TRUE(isServerTimestamp(*map, "createAt"));

    QRVReview withText = make(4);
    withText.content = "Tốt";
    // content appears only when set; the key list above, with no text, lacks it.
    EXPECT_EQ(withText.dictionaryForCreate()->at("content").text(), "Tốt");

    struct Case {
        const char* label;
        std::function<void(QRVReview&)> change;
    };
    // Each case removes one requirement, and dictionaryForCreate then gives no map.
    const Case refused[] = {
        {"rated 0", [](QRVReview& r) { r.rating = 0; }},
        {"no listing", [](QRVReview& r) { r.businessID.reset(); }},
        {"no author identifier", [](QRVReview& r) { r.userID.reset(); }},
        {"no author", [](QRVReview& r) { r.user.reset(); }},
    };
    for (const Case& c : refused) {
        QRVReview r = make(5);
        c.change(r);
        EXPECT_FALSE(r.dictionaryForCreate()) << c.label;
    }
    const QRVReview afterSignOut = make(5);
    // Ending the live account refuses a review that was built while it was signed in.
    live.reset();
    EXPECT_FALSE(afterSignOut.dictionaryForCreate());
    // The review's ID is the listing ID, an underscore and the author ID, so one author has at
    // most one review per listing.
    EXPECT_EQ(QRVReview::documentIDFor("b1", kOwner), "b1_" + kOwner);
}

TEST(ReviewRecord, ReadingADocument) {
    const Fields data{{"createAt", cloud::Timestamp::fromMicroseconds(1700000000000000)},
                      {"user", Fields{{"userID", kOwner}, {"displayName", "Lan"}}},
                      {"userID", kOwner},
                      {"businessID", "b1"},
                      {"content", "Hay"},
                      {"rating", 4},
                      {"publishStatus", 7}};
    const QRVReview r(cloud::DocumentSnapshot("Reviews", "b1_x", std::make_shared<const Fields>(data)));
    EXPECT_EQ(r.documentID, "b1_x");
    EXPECT_TRUE(r.createAt);
    EXPECT_EQ(r.user->displayName, "Lan");
    EXPECT_EQ(r.userID, kOwner);
    EXPECT_EQ(r.businessID, "b1");
    EXPECT_EQ(r.content, "Hay");
    EXPECT_EQ(r.rating, 4);
    // A status value with no case is left unset.
    EXPECT_FALSE(r.publishStatus); // 7 is no status
}

} // namespace
