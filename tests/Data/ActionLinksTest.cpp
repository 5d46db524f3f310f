/*
 * Tests the action-link vocabulary and parser shared by records such as promotions, offers and
 * notifications. It checks which raw texts map to action types, content types and publish
 * statuses, and how parseActionData fills a record's four link fields from a variant map or from
 * cloud fields. Link is a comparable snapshot of those fields: recordWith seeds a record from a
 * Link before parsing, and linkOf reads the result back. That lets each case compare a whole
 * before-and-after link in one equality. The parser cases show that missing or unreadable values
 * leave the old field in place, and that a content ID is taken only after a known content type.
 */
#include "Data/QRVActionType.h"
#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVContentEnableStatus.h"
#include "Data/QRVContentType.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

// A record with an action link, as promotions, offers and notifications are.
struct LinkedRecord : QRVActionTypeProtocol {};

// A comparable copy of the four link fields. The defaulted == lets EXPECT_EQ compare all four at
// once, and PrintTo below makes a failing comparison readable.
struct Link {
    std::optional<QRVActionType> actionType;
    std::optional<QRVContentType> internalContentType;
    std::optional<QString> internalContentID;
    std::optional<QUrl> extBrowserURL;
    bool operator==(const Link&) const = default;
};

// Reads the record's fields back in Link's order, so the result can be compared with a case's
// expected Link.
Link linkOf(const LinkedRecord& record) {
    return {record.actionType, record.internalContentType, record.internalContentID, record.extBrowserURL};
}

// Seeds a record with a starting link, so a case can check which fields parsing keeps and which it
// replaces.
LinkedRecord recordWith(const Link& link) {
    LinkedRecord record;
    record.actionType = link.actionType;
    record.internalContentType = link.internalContentType;
    record.internalContentID = link.internalContentID;
    record.extBrowserURL = link.extBrowserURL;
    return record;
}

// googletest finds this overload by argument-dependent lookup and uses it in failure messages. An
// absent field prints as "-", and the ID is quoted so that leading or trailing blanks stay
// visible.
void PrintTo(const Link& link, std::ostream* os) {
    *os << "{" << (link.actionType ? link.actionType->rawValue().toStdString() : "-") << ", "
        << (link.internalContentType ? link.internalContentType->rawValue().toStdString() : "-") << ", "
        << (link.internalContentID ? '"' + link.internalContentID->toStdString() + '"' : "-") << ", "
        << (link.extBrowserURL ? link.extBrowserURL->toString().toStdString() : "-") << "}";
}

// The old URL is distinct from every URL the cases parse, so a kept field can be told apart from a
// newly read one.
const QUrl kOldURL("https://example.com/old");
// What a record held before parsing, for the cases where nothing may be cleared.
const Link kOldLink{QRVActionType::externalBrowserURL, QRVContentType::promotionAd, "old-id", kOldURL};

} // namespace

// Each raw text must map to exactly the listed case, or to none. Near misses map to none: another
// spelling, lower case, a trailing blank, or the empty text.
TEST(ActionLinkVocabulary, RawTextsMatchExactlyAndCaseSensitively) {
    using A = QRVActionType;
    // The raw text stored for externalBrowserURL ends in "RUL"; the spelling ending in "URL" is
    // expected to map to nothing.
    const std::pair<const char*, std::optional<A>> actions[] = {
        {"QRV_InternalContent", A::internalContent},     {"QRV_ExternalBrowserRUL", A::externalBrowserURL},
        {"QRV_GuidingOnThi3Buoc", A::guidingOnThi3Buoc}, {"QRV_AdvertisingContact", A::advertisingContact},
        {"QRV_ExternalBrowserURL", std::nullopt},        {"qrv_internalcontent", std::nullopt},
        {"QRV_InternalContent ", std::nullopt},          {"", std::nullopt},
    };
    for (const auto& [raw, expected] : actions) {
        EXPECT_EQ(A::fromRawValue(raw), expected) << raw;
        // The reverse check, rawValue giving back the same text, runs only for matched texts,
        // since an unmatched one has no case to ask.
        if (expected)
            EXPECT_EQ(expected->rawValue(), raw);
    }

    using C = QRVContentType;
    // offerArticle's raw text is the short "QRV_Offer"; the longer "QRV_OfferArticle" is not
    // accepted.
    const std::pair<const char*, std::optional<C>> contents[] = {
        {"QRV_Question", C::question},  {"QRV_PromotionAd", C::promotionAd},
        {"QRV_Offer", C::offerArticle}, {"QRV_OfferArticle", std::nullopt},
        {"qrv_question", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [raw, expected] : contents) {
        EXPECT_EQ(C::fromRawValue(raw), expected) << raw;
        if (expected)
            EXPECT_EQ(expected->rawValue(), raw);
    }
}

// Each of the four statuses round-trips through its integer. waitingForReview is pinned to 11, and
// the neighbouring 10 and 13, as well as 0, 3 and -1, must map to none.
TEST(ActionLinkVocabulary, PublishStatusKnowsOnlyItsFourIntegers) {
    using S = QRVContentEnableStatus;
    for (const S status : {S::enable, S::disable, S::waitingForReview, S::rejected})
        EXPECT_EQ(S::fromRawValue(status.rawValue()), status) << status.rawValue();
    EXPECT_EQ(S(S::waitingForReview).rawValue(), 11);
    for (const qint64 raw : {0, 3, 10, 13, -1})
        EXPECT_EQ(S::fromRawValue(raw), std::nullopt) << raw;
}

// Each case starts from a record set to before, parses data, and compares all four fields with
// expected; {} means every field is absent. Both no data and an empty map leave kOldLink
// untouched.
TEST(ActionLinkParser, ReadsTypedKeysAndNeverClearsWhatItCannotRead) {
    using A = QRVActionType;
    using C = QRVContentType;
    struct Case {
        const char* name;
        Link before;
        std::optional<QVariantMap> data;
        Link expected;
    };
    // A targetURL that is text but forms no valid address, or is empty, clears the old URL. A
    // non-text targetURL (42 here) leaves it as it was. An ID is kept exactly as typed, blanks
    // included.
    const Case cases[] = {
        {"no data", kOldLink, std::nullopt, kOldLink},
        {"empty map", kOldLink, QVariantMap{}, kOldLink},
        {"question link",
         {},
         QVariantMap{
             {"actionType", "QRV_InternalContent"}, {"contentType", "QRV_Question"}, {"contentID", "42"}},
         {A::internalContent, C::question, "42", std::nullopt}},
        {"external link",
         {},
         QVariantMap{{"actionType", "QRV_ExternalBrowserRUL"}, {"targetURL", "https://example.com/a?b=1"}},
         {A::externalBrowserURL, std::nullopt, std::nullopt, QUrl("https://example.com/a?b=1")}},
        {"URL spelt in place of the stored RUL",
         {},
         QVariantMap{{"actionType", "QRV_ExternalBrowserURL"}},
         {}},
        {"action in lower case", {}, QVariantMap{{"actionType", "qrv_guidingonthi3buoc"}}, {}},
        {"action as a number", {}, QVariantMap{{"actionType", 1}}, {}},
        {"ID without a content type",
         {},
         QVariantMap{{"actionType", "QRV_InternalContent"}, {"contentID", "42"}},
         {A::internalContent, std::nullopt, std::nullopt, std::nullopt}},
        {"numeric ID after a known content type",
         {},
         QVariantMap{{"contentType", "QRV_Question"}, {"contentID", 42}},
         {std::nullopt, C::question, std::nullopt, std::nullopt}},
        {"ID after an unknown content type",
         {},
         QVariantMap{{"contentType", "QRV_Video"}, {"contentID", "abc"}},
         {}},
        {"ID after a content type with a trailing blank",
         {},
         QVariantMap{{"contentType", "QRV_Offer "}, {"contentID", "abc"}},
         {}},
        {"ID after a numeric content type", {}, QVariantMap{{"contentType", 1}, {"contentID", "abc"}}, {}},
        {"ID kept as typed",
         {},
         QVariantMap{{"contentType", "QRV_Offer"}, {"contentID", " offer 1 "}},
         {std::nullopt, C::offerArticle, " offer 1 ", std::nullopt}},
        {"unreadable values keep every field", kOldLink,
         QVariantMap{
             {"actionType", "QRV_Nothing"}, {"contentType", "nope"}, {"contentID", "new"}, {"targetURL", 42}},
         kOldLink},
        {"known values replace old ones",
         kOldLink,
         QVariantMap{
             {"actionType", "QRV_InternalContent"}, {"contentType", "QRV_Question"}, {"contentID", "7"}},
         {A::internalContent, C::question, "7", kOldURL}},
        {"target text that forms no address",
         kOldLink,
         QVariantMap{{"targetURL", "http://exa mple.com"}},
         {kOldLink.actionType, kOldLink.internalContentType, kOldLink.internalContentID, std::nullopt}},
        {"empty target text",
         kOldLink,
         QVariantMap{{"targetURL", ""}},
         {kOldLink.actionType, kOldLink.internalContentType, kOldLink.internalContentID, std::nullopt}},
    };
    // Each case gets a fresh record built from its own before, so no case sees another case's
    // parsing.
    for (const Case& c : cases) {
        LinkedRecord record = recordWith(c.before);
        record.parseActionData(c.data);
        EXPECT_EQ(linkOf(record), c.expected) << c.name;
    }
}

// Cloud Fields are read by the same rules. The second parse reuses the record to show that fields
// left out (actionType) and an unreadable targetURL (a bool) keep the values of the first parse.
TEST(ActionLinkParser, ReadsCloudDocumentFieldsByTheSameRules) {
    using Fields = platform::cloud::Fields;
    LinkedRecord record;
    record.parseActionData(Fields{{"actionType", "QRV_InternalContent"},
                                  {"contentType", "QRV_PromotionAd"},
                                  {"contentID", qint64(12)},
                                  {"targetURL", "https://example.com/promo"}});
    // The ID stays absent because contentID was given as an integer, not as text.
    EXPECT_EQ(linkOf(record), (Link{QRVActionType::internalContent, QRVContentType::promotionAd, std::nullopt,
                                    QUrl("https://example.com/promo")}));

    record.parseActionData(
        Fields{{"contentType", "QRV_Offer"}, {"contentID", "offer-9"}, {"targetURL", true}});
    EXPECT_EQ(linkOf(record), (Link{QRVActionType::internalContent, QRVContentType::offerArticle, "offer-9",
                                    QUrl("https://example.com/promo")}));
}
