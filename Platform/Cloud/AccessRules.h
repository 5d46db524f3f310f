#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/ServiceConfiguration.h"
#include "Platform/Cloud/Value.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::cloud {

class DocumentFile;

// The hosted services' security rules, in one place; the document store and the file store stay generic
// and ask here. The caller is a user identifier, empty when nobody is signed in. Administrators are the
// configuration's list. A refusal is an error answered through the call's completion.
//
// Documents:
// - "QuestionComments", "Notifications", "PromotionAds", "Offers": anyone reads one document; a list read
//   by a non-administrator must filter on "questionID" (comments) or on "publishStatus" == 1.
// - "Businesses", "Reviews": one document is readable when published, the caller's own, or missing; a list
//   read must filter "publishStatus" == 1 or "userID" == the caller. The owner edits a listing (not its
//   status, owner, verification or promotion); any signed-in caller may refresh a listing's review
//   statistics, which the service itself computes from the published reviews. A review is changed by its
//   author only and keeps its listing.
// - "UserFeedbacks": anyone adds; "AccountDeleteRequest": the signed-in caller adds for itself.
// - Everything else (all feedback and deletion requests, moderation lists, status changes, deletions,
//   notification edits, other collections) is for administrators only.
// - Adds carry the caller's own identifier ("userID", and "userID" of the "user" map); the service sets
//   creation and update times, a comment's "pinIndex" (0, unless an administrator gives one), a new
//   listing's "publishStatus" (11, waiting for review), verification, promotion and statistics, and a new
//   review's "publishStatus" (1). A comment's "content" is text of at most 4,000 characters.
// Files: JPEG images only, at "UserFeedbacks/<UUID>.jpg" (anyone) or "BusinessProfileImages/<UUID>.jpg"
// (signed in), never over an existing file.
class AccessRules {
public:
    explicit AccessRules(const ServiceConfiguration& configuration) : m_configuration(configuration) {}

    const ServiceConfiguration& configuration() const { return m_configuration; }
    bool isAdministrator(const QString& callerID) const;

    // Refuses empty identifiers, ones with "/" and over-long ones, before anything is looked up.
    std::optional<CloudError> checkPath(const QString& collection, const QString& id) const;
    std::optional<CloudError> checkCollection(const QString& collection) const;

    std::optional<CloudError> checkGet(const QString& callerID, const DocumentSnapshot& stored) const;
    std::optional<CloudError> checkQuery(const QString& callerID, const Query& query) const;
    // The write checks run inside the write and set the fields the service owns.
    std::optional<CloudError> checkAdd(const QString& callerID, const QString& collection,
                                       Fields& fields) const;
    std::optional<CloudError> checkUpdate(const QString& callerID, const DocumentSnapshot& stored,
                                          Fields& changes, DocumentFile& file) const;
    std::optional<CloudError> checkDelete(const QString& callerID, const DocumentSnapshot& stored) const;

    std::optional<CloudError> checkUpload(const QString& callerID, const QString& path,
                                          const QByteArray& bytes, bool exists) const;
    std::optional<CloudError> checkDownload(const QString& path) const;

private:
    std::optional<CloudError> checkSizes(const Fields& fields, int depth) const;
    std::optional<CloudError> refreshReviewStatistics(const QString& businessID, Fields& changes,
                                                      DocumentFile& file) const;

    ServiceConfiguration m_configuration;
};

} // namespace platform::cloud
