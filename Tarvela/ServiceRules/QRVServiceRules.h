#pragma once

#include "Data/QRVTextLimits.h"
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
// - "Businesses", "Reviews": a listing is added at an identifier the store generates. One document is
//   readable when published, the caller's own, or missing; a list read must filter "publishStatus" == 1 or
//   "userID" == the caller. The owner edits a listing (not its status, owner, verification or promotion): a
//   published, waiting or rejected one goes (back) to waiting for review, one moderation disabled stays
//   disabled. Any signed-in caller may have a listing's review
//   statistics counted again (only those four fields; its update time stays). A person has one review per
//   listing, at "<businessID>_<userID>", rated 1 to 5, only of a published listing they do not own; it is
//   changed by its author only, keeps its listing and its status. Every review write counts its listing's
//   statistics again from the published reviews, in the same transaction.
// - "UserFeedbacks": anyone adds; "AccountDeleteRequest": the signed-in caller adds for itself.
// - Everything else (all feedback and deletion requests, moderation lists, status changes, deletions,
//   notification edits, other collections) is for administrators only.
// - Each collection a user writes takes only its own fields, each of its type and size (texts in characters
//   and lines); a feedback also up to ten short attributes of the app's or the caller's.
// - Adds carry the caller's own identifier ("userID", and "userID" of the "user" map); the service writes
//   the author map from the account (identifier, name, the account's own photo), creation and update times,
//   a comment's "pinIndex" (0, unless an administrator gives one), a new listing's "publishStatus" (11,
//   waiting for review), verification, promotion and statistics, a new review's "publishStatus" (1) and a
//   feedback picture's address. A listing's web page is a web address; its pictures and a feedback's are
//   this store's addresses of their own paths.
// - The fields that hold a picture of the file store (its path or its address), which keep the file: a
//   feedback's "imagePath" and "imageURL", a listing's avatar and certificate, a notification's "imageURL",
//   a promotion's and an offer's "bannerURL". A picture no document holds is removed once its grant is over.
// Files: JPEG pictures only, at "UserFeedbacks/<UUID>.jpg" (anyone) or "BusinessProfileImages/<UUID>.jpg"
// (signed in), never over an existing file. The bytes must be what the app's own encoder writes: a
// sequential JPEG (as its content says, whatever the name) of at most kMaxPictureScans scans and
// kMaxPictureSegments segments, nothing after its end marker, at most kMaxPictureSide pixels a side and
// kMaxPicturePixels in all, no larger than such a picture can be, and it must decode. What is stored is the
// service's own encoding of the decoded picture (baseline, no metadata), never the bytes sent.
// A listing's picture's address is for anyone; a feedback picture's only for administrators (its sender
// has it from the upload's answer). A listing's picture is removed by the account that uploaded it or by an
// administrator; a feedback picture by an administrator.
class QRVServiceRules : public platform::cloud::AccessRules {
public:
    // A comment, a review or a listing's introduction: characters and lines (QRVTextLimits counts them).
    static constexpr int kMaxProseCharacters = QRVTextLimits::kProse.characters;
    static constexpr int kMaxProseLines = QRVTextLimits::kProse.lines;
    static constexpr int kMaxFeedbackCharacters = QRVTextLimits::kFeedback.characters;
    // An uploaded picture's largest side and largest area, in pixels. The app sends a chosen picture of at
    // most 16 megapixels, or a listing's picture redrawn 3000 pixels wide (a tall screenshot: 3000 x 6500).
    static constexpr int kMaxPictureSide = 16384;
    static constexpr qint64 kMaxPicturePixels = 24'000'000;
    // The app's encoder writes one scan; a few more (one per colour) are still cheap to read.
    static constexpr int kMaxPictureScans = 4;
    // Qt's encoder writes nine segments for the app's pictures (JFIF header, two quantization tables, the
    // frame, four Huffman tables, the scan); a few scans more with their tables still fit.
    static constexpr int kMaxPictureSegments = 16;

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
    std::optional<platform::cloud::CloudError>
    checkAdd(const QString& callerID, const QString& collection, platform::cloud::Fields& fields,
             platform::cloud::WriteContext& context) const override;
    std::optional<platform::cloud::CloudError>
    checkAddedID(const QString& collection, const QString& id,
                 const platform::cloud::Fields& fields) const override;
    std::optional<platform::cloud::CloudError>
    checkUpdate(const QString& callerID, const platform::cloud::DocumentSnapshot& stored,
                platform::cloud::Fields& changes, platform::cloud::WriteContext& context) const override;
    std::optional<platform::cloud::CloudError>
    afterWrite(const std::optional<platform::cloud::DocumentSnapshot>& before,
               const platform::cloud::DocumentSnapshot& after,
               platform::cloud::DocumentFile& file) const override;
    std::optional<platform::cloud::CloudError>
    checkDelete(const QString& callerID, const platform::cloud::DocumentSnapshot& stored) const override;
    std::optional<platform::cloud::CloudError> checkUpload(const QString& callerID, const QString& path,
                                                           const QByteArray& bytes,
                                                           bool exists) const override;
    std::optional<platform::cloud::CloudError> checkUploadedBytes(const QString& path,
                                                                  QByteArray& bytes) const override;
    std::optional<platform::cloud::CloudError> checkDownload(const QString& callerID,
                                                             const QString& path) const override;
    std::optional<platform::cloud::CloudError>
    checkFileDelete(const QString& callerID, const QString& path,
                    const std::optional<QString>& uploaderID) const override;
    QStringList fileFields(const QString& collection) const override;
    // An administrator's writes are moderation (a wave of spam deleted, a list of listings reviewed): no
    // budget holds them.
    bool isBudgeted(const QString& callerID) const override;

private:
    std::optional<platform::cloud::CloudError> checkAddedFields(const QString& callerID,
                                                                const QString& collection,
                                                                platform::cloud::Fields& fields,
                                                                platform::cloud::WriteContext& context) const;
    std::optional<platform::cloud::CloudError>
    checkChangedFields(const QString& callerID, const platform::cloud::DocumentSnapshot& stored,
                       platform::cloud::Fields& changes, platform::cloud::WriteContext& context) const;

    QStringList m_administratorIDs;
};
