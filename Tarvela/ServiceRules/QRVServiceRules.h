#pragma once

#include "Platform/Cloud/AccessRules.h"

#include <QStringList>

// The team's security rules for the hosted services, as deployed with them; the app hands them to the service
// stand-in at start. Administrators are the given list, compared character for character with user
// identifiers.
//
// Documents:
// - "QuestionComments": anyone reads one document; a non-administrator's list read filters on "questionID".
// - "Notifications", "PromotionAds", "Offers": a non-administrator reads only published ones ("publishStatus"
//   1 and a "publishAt" that has come): one document only when it is (or is missing), a list only when the
//   read filters "publishStatus" == 1 and "publishAt" at most a time that has come.
// - "Businesses", "Reviews": one document is readable when published, the caller's own, or missing; a list
//   read must filter "publishStatus" == 1 or "userID" == the caller. The owner edits a listing (not its
//   status, owner, verification or promotion), which sends it back to waiting for review; any signed-in
//   caller may refresh a listing's review statistics, which the service itself computes from the published
//   reviews. A person has one review per listing, at "<businessID>_<userID>", rated 1 to 5; it is changed by
//   its author only and keeps its listing.
// - "UserFeedbacks": anyone adds; "AccountDeleteRequest": the signed-in caller adds for itself.
// - Everything else (all feedback and deletion requests, moderation lists, status changes, deletions,
//   notification edits, other collections) is for administrators only.
// - Adds carry the caller's own identifier ("userID", and "userID" of the "user" map); the service sets
//   creation and update times, a comment's "pinIndex" (0, unless an administrator gives one), a new
//   listing's "publishStatus" (11, waiting for review), verification, promotion and statistics, and a new
//   review's "publishStatus" (1). A comment's "content" is text of at most 4,000 characters.
// Files: JPEG pictures only, at "UserFeedbacks/<UUID>.jpg" (anyone) or "BusinessProfileImages/<UUID>.jpg"
// (signed in), never over an existing file. The bytes must decode as a JPEG picture of at most
// kMaxPictureSide pixels a side and kMaxPicturePixels in all, and be no larger than such a picture can be.
// A listing's picture's address is for anyone; a feedback picture's only for administrators (its sender
// has it from the upload's answer). A listing's picture is removed by the account that uploaded it or by an
// administrator; a feedback picture by an administrator.
class QRVServiceRules : public platform::cloud::AccessRules {
public:
    // The most characters (not UTF-16 units) a comment's text may have.
    static constexpr int kMaxCommentCharacters = 4000;
    // An uploaded picture's largest side and largest area, in pixels: 128 MiB decoded at 4 bytes a pixel.
    static constexpr int kMaxPictureSide = 16384;
    static constexpr qint64 kMaxPicturePixels = 32LL * 1024 * 1024;

    explicit QRVServiceRules(QStringList administratorIDs = defaultAdministratorIDs());

    // The administrators the rules were deployed with.
    static QStringList defaultAdministratorIDs();
    // The service's own setting: "administratorIDs" (a list of user identifiers) of administrators.json in
    // the service's folder; the default ones when the file is missing or lists none.
    static QStringList administratorsOfService(const QString& serviceFolder);
    const QStringList& administratorIDs() const { return m_administratorIDs; }
    bool isAdministrator(const QString& callerID) const;

    std::optional<platform::cloud::CloudError>
    checkGet(const QString& callerID, const platform::cloud::DocumentSnapshot& stored) const override;
    std::optional<platform::cloud::CloudError> checkQuery(const QString& callerID,
                                                          const platform::cloud::Query& query) const override;
    std::optional<platform::cloud::CloudError> checkAdd(const QString& callerID, const QString& collection,
                                                        platform::cloud::Fields& fields) const override;
    std::optional<platform::cloud::CloudError>
    checkAddedID(const QString& collection, const QString& id,
                 const platform::cloud::Fields& fields) const override;
    std::optional<platform::cloud::CloudError>
    checkUpdate(const QString& callerID, const platform::cloud::DocumentSnapshot& stored,
                platform::cloud::Fields& changes, platform::cloud::DocumentFile& file) const override;
    std::optional<platform::cloud::CloudError>
    checkDelete(const QString& callerID, const platform::cloud::DocumentSnapshot& stored) const override;
    std::optional<platform::cloud::CloudError> checkUpload(const QString& callerID, const QString& path,
                                                           const QByteArray& bytes,
                                                           bool exists) const override;
    std::optional<platform::cloud::CloudError> checkDownload(const QString& callerID,
                                                             const QString& path) const override;
    std::optional<platform::cloud::CloudError>
    checkFileDelete(const QString& callerID, const QString& path,
                    const std::optional<QString>& uploaderID) const override;

private:
    std::optional<platform::cloud::CloudError>
    refreshReviewStatistics(const QString& businessID, platform::cloud::Fields& changes,
                            platform::cloud::DocumentFile& file) const;

    QStringList m_administratorIDs;
};
