#include "ServiceRules/QRVServiceIndexes.h"

using platform::cloud::Query;
using platform::cloud::QueryIndex;

namespace {

constexpr auto kAscending = Query::Direction::Ascending;
constexpr auto kDescending = Query::Direction::Descending;

} // namespace

std::vector<QueryIndex> QRVServiceIndexes::declared() {
    std::vector<QueryIndex> indexes = {
        // A question's comments, pinned first, newest first.
        {"QuestionComments",
         {{"questionID", kAscending}, {"pinIndex", kDescending}, {"createAt", kDescending}}},
        // Moderation: every comment, newest first.
        {"QuestionComments", {{"createAt", kDescending}}},
        // The dashboard's published promotions.
        {"PromotionAds", {{"publishStatus", kAscending}, {"isiOS", kAscending}, {"publishAt", kAscending}}},
        // Moderation: every promotion by status.
        {"PromotionAds", {{"publishStatus", kAscending}}},
        // Published notifications, newest first.
        {"Notifications", {{"publishStatus", kAscending}, {"isiOS", kAscending}, {"publishAt", kDescending}}},
        // The owner's own listing, not disabled.
        {"Businesses", {{"userID", kAscending}, {"publishStatus", kAscending}, {"createAt", kDescending}}},
        // Moderation: every listing, or those of one status, newest first.
        {"Businesses", {{"createAt", kDescending}}},
        {"Businesses", {{"publishStatus", kAscending}, {"createAt", kDescending}}},
        // A listing's published reviews, newest first; the rules count its statistics from them.
        {"Reviews", {{"businessID", kAscending}, {"publishStatus", kAscending}, {"createAt", kDescending}}},
        // A person's own review of a listing.
        {"Reviews", {{"userID", kAscending}, {"businessID", kAscending}, {"createAt", kDescending}}},
        // Moderation: every review, last changed first.
        {"Reviews", {{"updateAt", kDescending}}},
        // Moderation: the feedback, newest first.
        {"UserFeedbacks", {{"createAt", kDescending}}},
    };
    // The directory's published listings, best ranked first, of the country or of any province, district
    // and ward the reader chose (each one a filter of its own).
    const char* const divisions[] = {"provinceID", "districtID", "wardID"};
    for (int chosen = 0; chosen < 8; ++chosen) {
        QueryIndex listings{"Businesses", {}};
        for (int division = 0; division < 3; ++division) {
            if (chosen & (1 << division))
                listings.fields.push_back({divisions[division], kAscending});
        }
        listings.fields.push_back({"publishStatus", kAscending});
        listings.fields.push_back({"rankScore", kDescending});
        listings.fields.push_back({"updateAt", kDescending});
        indexes.push_back(std::move(listings));
    }
    return indexes;
}
