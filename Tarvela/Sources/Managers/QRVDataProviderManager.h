#pragma once

#include "Managers/QRVKeptUpload.h"
#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/Value.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QImage;
class QPixmap;
class QRVBusiness;
class QRVCloudRecordProtocol;
class QRVDistrict;
class QRVNotification;
class QRVPromotionAd;
class QRVProvince;
class QRVReview;
class QRVOffer;
class QRVUserFeedback;
class QRVWard;
class QRVComment;
class QRVQuestion;

namespace platform::cloud {
class DocumentStore;
class FileStore;
} // namespace platform::cloud

// The one way to the document database and the file store. Every cloud read and write of the community,
// directory and advertising features is a class-level operation declared beside its feature; they share the
// building blocks here: list reads with a cursor, adds with a success line, the log prefixes. Failures are
// never shown from here: the error's description goes to the log and the operation answers failure. Every
// completion runs once, on the main queue, after the call has returned.
class QRVDataProviderManager {
public:
    using Fields = platform::cloud::Fields;
    using DocumentsCompletion =
        std::function<void(bool success, std::optional<std::vector<platform::cloud::DocumentSnapshot>>)>;
    using AddCompletion = std::function<void(bool success, std::optional<QString> documentID)>;

    static QRVDataProviderManager& shared();

    // The default instances of the hosted services, as the launch configured them; null before that.
    platform::cloud::DocumentStore* documentDatabaseRef() const;
    platform::cloud::FileStore* storageRef() const;

    static inline const QString kDocumentDatabaseLogPrefix = QStringLiteral("DOCUMENTSTORE --> ");
    static inline const QString kFileStoreLogPrefix = QStringLiteral("FILESTORE --> ");

    // The public content filters of the notification and promotion reads: enabled, for this platform, and
    // published no later than now.
    static platform::cloud::Query withPublicContentFilters(const platform::cloud::Query& query);

    // Runs a query built by its feature (filters, orderings, limit). A cursor record that keeps a snapshot
    // starts the read after that document; without a cursor, or one the program built, it starts at the top.
    // Answers (false, none) on an error (logged) and (true, the documents in order) otherwise.
    static void getDocuments(const platform::cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                             platform::cloud::Source source, DocumentsCompletion completion);
    // The same, answering the error as well when the read fails: (false, none, the error).
    using DocumentsOrErrorCompletion =
        std::function<void(bool success, std::optional<std::vector<platform::cloud::DocumentSnapshot>>,
                           std::optional<platform::cloud::CloudError>)>;
    static void getDocuments(const platform::cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                             platform::cloud::Source source, DocumentsOrErrorCompletion completion);
    // The same, with one record per document (records are made from their document).
    template <typename Record>
    using RecordsOrErrorCompletion =
        std::function<void(bool, std::optional<std::vector<std::shared_ptr<Record>>>,
                           std::optional<platform::cloud::CloudError>)>;
    template <typename Record>
    static void getRecords(const platform::cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                           platform::cloud::Source source, RecordsOrErrorCompletion<Record> completion) {
        getDocuments(query, cursor, source,
                     DocumentsOrErrorCompletion(
                         [completion = std::move(completion)](bool success, auto documents, auto error) {
                             if (!completion)
                                 return;
                             if (!success || !documents)
                                 return completion(false, std::nullopt, std::move(error));
                             std::vector<std::shared_ptr<Record>> records;
                             records.reserve(documents->size());
                             for (const auto& document : *documents)
                                 records.push_back(std::make_shared<Record>(document));
                             completion(true, std::move(records), std::nullopt);
                         }));
    }
    template <typename Record>
    static void
    getRecords(const platform::cloud::Query& query, const QRVCloudRecordProtocol* cursor,
               platform::cloud::Source source,
               std::function<void(bool, std::optional<std::vector<std::shared_ptr<Record>>>)> completion) {
        getRecords<Record>(query, cursor, source,
                           RecordsOrErrorCompletion<Record>(
                               [completion = std::move(completion)](bool success, auto records, auto) {
                                   if (completion)
                                       completion(success, std::move(records));
                               }));
    }

    // Adds a document with a generated identifier. On success logs the database prefix, the success words and
    // the new identifier, and answers (true, the identifier); on an error logs its description and answers
    // (false, none).
    static void addDocument(const QString& collection, Fields data, const QString& successWords,
                            AddCompletion completion);

    // Records the signed-in person's wish to have the account deleted ("AccountDeleteRequest": "userID" and
    // the server's "date"); true once stored. With nobody signed in nothing is sent and the answer is false.
    static void requestAccountDeletion(std::function<void(bool)> completion);

    // Adds a comment to "QuestionComments" with the server's time. On success the same comment comes back
    // with its new identifier and the device's time as its date; (false, none) without a comment, when it
    // cannot be written (no question, no live author) or on an error (logged), with the service's error
    // when there was one (a refusal of the text, or the network).
    using CommentCompletion = std::function<void(bool, std::shared_ptr<QRVComment>,
                                                 std::optional<platform::cloud::CloudError> error)>;
    static void addQuestionComment(const std::shared_ptr<QRVComment>& comment, CommentCompletion completion);
    // One page of a question's comments: pinned ones first ("pinIndex" descending), then newest first
    // ("createAt" descending), at most `limit`, after the cursor comment when it keeps a snapshot. Answers
    // (false, none) without a question or on an error (logged), else (true, the page, possibly empty).
    static void getQuestionComments(
        const QRVQuestion* question, const QRVComment* lastComment, int limit,
        std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVComment>>>)> completion);

    // The published promotions of "PromotionAds" (enabled, for this platform, published by now), at most
    // `limit`, after the cursor promotion when it keeps a snapshot. Sorted by priorityIndex, ascending and
    // stable. Answers (false, none) on an error (logged), else (true, the list, possibly empty).
    static void getPromotionAds(
        const QRVPromotionAd* after, int limit,
        std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVPromotionAd>>>)> completion);

    // One promotion of "PromotionAds", read with the default source. Answers (false, none) without a read
    // when there is no identifier, on an error (logged) and when the document does not exist.
    static void getPromotionAd(const std::optional<QString>& documentID,
                               std::function<void(bool, std::shared_ptr<QRVPromotionAd>)> completion);

    // The published notifications of "Notifications" (enabled, for this platform, published by now), newest
    // first, at most `limit`, after the cursor record when it keeps a snapshot. Answers (false, none) on an
    // error (logged), else (true, the list, possibly empty).
    static void getNotifications(
        const QRVCloudRecordProtocol* lastItem, int limit,
        std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVNotification>>>)> completion);

    // MARK: The directory's listings ("Businesses") and their pictures ("BusinessProfileImages/").

    using BusinessListCompletion =
        std::function<void(bool success, std::optional<std::vector<std::shared_ptr<QRVBusiness>>>)>;
    using BusinessCompletion = std::function<void(bool success, std::shared_ptr<QRVBusiness>)>;
    using UploadCompletion =
        std::function<void(bool success, std::optional<QString> path, std::optional<QUrl> url,
                           std::optional<platform::cloud::CloudError> error)>;

    static inline const QString kBusinessImageFolder = QStringLiteral("BusinessProfileImages/");

    // The enabled listings, best ranked first (then the latest updated), in the given divisions (each
    // optional), at most `limit`, after the cursor listing when it keeps a snapshot. Read from the server.
    static void getBusinesses(const QRVProvince* province, const QRVDistrict* district, const QRVWard* ward,
                              const QRVBusiness* after, int limit, BusinessListCompletion completion);
    // One listing; failure with no record when there is no such document.
    static void getBusiness(const QString& documentID, BusinessCompletion completion);
    // The account's own listing that moderation did not disable: the lowest status first, then the newest.
    // (true, none) when there is none; (false, none) without an account identifier.
    static void getMyBusiness(const std::optional<QString>& userID, BusinessCompletion completion);
    // Shrinks and uploads the given pictures, then adds the listing or updates it (editing). A failed upload
    // writes nothing; a picture that cannot be encoded is left out. Answers (true, the same record, none),
    // its status the one the service stored (an edit reads it back: the service decides it; none when that
    // read fails), or (false, none, the error). A submission that fails gives the record back its own
    // pictures and removes the ones it uploaded, or keeps them in `kept` when given: the next submission with
    // the same picture sends the kept upload instead of uploading it again (QRVKeptUpload). One that is
    // stored removes the pictures it replaced and the kept ones it does not show. The pictures are encoded
    // off the main thread.
    using BusinessWriteCompletion = std::function<void(bool success, std::shared_ptr<QRVBusiness>,
                                                       std::optional<platform::cloud::CloudError> error)>;
    static void submitBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                               const std::optional<QPixmap>& profileImage,
                               const std::optional<QPixmap>& certificateImage,
                               BusinessWriteCompletion completion,
                               std::shared_ptr<QRVKeptBusinessPictures> kept = nullptr);
    // Removes the kept pictures (a form that closes without having sent them).
    static void dropKeptPictures(QRVKeptBusinessPictures& kept);
    static void submitBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                               const std::optional<QPixmap>& profileImage,
                               const std::optional<QPixmap>& certificateImage, BusinessCompletion completion);
    // The JPEG encoder of listing pictures (QRVBusinessImageShrinker's own when empty), called off the main
    // thread; tests put a probe here.
    static inline std::function<QByteArray(const QImage& image, int quality)> pictureEncoder;
    // Puts the bytes at kBusinessImageFolder + the name (a new "<UUID>.jpg" when none is given) and answers
    // the full path and the download address.
    static void uploadImage(const QByteArray& data, const std::optional<QString>& fileName,
                            UploadCompletion completion);
    // Removes a listing picture at its full path (the account's own upload); the answer says whether it went.
    static void deleteImage(const QString& path, std::function<void(bool)> completion = {});
    // Sends the record's review statistics; the service counts them again from the published reviews.
    static void updateBusinessReviewInfos(const std::shared_ptr<QRVBusiness>& business,
                                          BusinessCompletion completion);

    // MARK: Reviews ("Reviews").

    using ReviewListCompletion =
        std::function<void(bool success, std::optional<std::vector<std::shared_ptr<QRVReview>>>)>;
    using ReviewCompletion = std::function<void(bool success, std::shared_ptr<QRVReview>)>;

    // The listing's enabled reviews, newest first, at most `limit`, after the cursor when it keeps a
    // snapshot.
    static void getReviews(const QRVBusiness* business, const QRVCloudRecordProtocol* after, int limit,
                           ReviewListCompletion completion);
    // The account's review of the listing, whatever its status; (true, none) when there is none.
    static void getMyReview(const QRVBusiness* business, const std::optional<QString>& userID,
                            ReviewCompletion completion);
    // A write's answer: (true, the review, none) or (false, none, the service's error when there was one).
    using ReviewWriteCompletion = std::function<void(bool success, std::shared_ptr<QRVReview>,
                                                     std::optional<platform::cloud::CloudError> error)>;
    // A first review, kept at QRVReview::documentIDFor(listing, author).
    static void addReview(const std::shared_ptr<QRVReview>& review, ReviewWriteCompletion completion);
    static void addReview(const std::shared_ptr<QRVReview>& review, ReviewCompletion completion);
    // Rewrites the review's text, rating and author; its status stays the one stored.
    static void updateReview(const std::shared_ptr<QRVReview>& review, ReviewWriteCompletion completion);
    static void updateReview(const std::shared_ptr<QRVReview>& review, ReviewCompletion completion);

    // MARK: Moderation (administrators only; the service refuses anyone else). Defined in
    // QRVDataProviderManagerModeration.cpp. Reads see every status; list answers are (true, records in
    // order, possibly empty, none) or (false, none, the error); a status write sends only {"publishStatus":
    // the record's current status} and answers (true, the same record, none) or (false, none, the error), so
    // that the screen can say why.

    template <typename Record> using ModerationListCompletion = RecordsOrErrorCompletion<Record>;
    using CommentListCompletion = ModerationListCompletion<QRVComment>;
    using PromotionListCompletion = ModerationListCompletion<QRVPromotionAd>;
    using FeedbackListCompletion = ModerationListCompletion<QRVUserFeedback>;
    template <typename Record>
    using StatusWriteCompletion = std::function<void(bool success, std::shared_ptr<Record>,
                                                     std::optional<platform::cloud::CloudError> error)>;
    // (true, none) or (false, the error).
    using DeleteCompletion =
        std::function<void(bool success, std::optional<platform::cloud::CloudError> error)>;

    static void getAllQuestionComments(const QRVComment* lastComment, int limit,
                                       CommentListCompletion completion);
    static void getAllBusinesses(std::optional<int> publishStatus, const QRVCloudRecordProtocol* after,
                                 int limit, ModerationListCompletion<QRVBusiness> completion);
    static void getAllPromotionAds(const QRVCloudRecordProtocol* after, int limit,
                                   PromotionListCompletion completion);
    static void getAllReviews(const QRVCloudRecordProtocol* after, int limit,
                              ModerationListCompletion<QRVReview> completion);
    // The newest feedback, one page only.
    static void getUserFeedbacks(int limit, FeedbackListCompletion completion);
    static void updateBusinessPublishStatus(const std::shared_ptr<QRVBusiness>& business,
                                            StatusWriteCompletion<QRVBusiness> completion);
    static void updatePromotionAdPublishStatus(const std::shared_ptr<QRVPromotionAd>& promotion,
                                               StatusWriteCompletion<QRVPromotionAd> completion);
    // After a written status the review's listing has its statistics counted again by the service, so
    // that a disabled review leaves its listing's rating; that refresh's failure is only logged.
    static void updateReviewPublishStatus(const std::shared_ptr<QRVReview>& review,
                                          StatusWriteCompletion<QRVReview> completion);
    static void deleteQuestionComment(const std::shared_ptr<QRVComment>& comment,
                                      DeleteCompletion completion);
    static void deleteUserFeedback(const std::shared_ptr<QRVUserFeedback>& feedback,
                                   DeleteCompletion completion);
    // Sends the text as typed when it holds more than spaces; on success shows the alert "Success" over the
    // top-most screen. Without an identifier or text nothing is sent.
    static void updateNotificationTitle(const std::optional<QString>& documentID,
                                        const std::optional<QString>& title);
    static void updateNotificationMessage(const std::optional<QString>& documentID,
                                          const std::optional<QString>& message);

    // One offer of "Offers". (false, none) without an identifier, on an error (logged) and when the
    // document does not exist (the service answers a non-administrator only for a published offer).
    static void getOffer(const std::optional<QString>& documentID,
                         std::function<void(bool, std::shared_ptr<QRVOffer>)> completion);

    // Whether a picture address from a cloud record may be loaded: a web address or one the file store gave.
    static bool isPictureAddress(const std::optional<QUrl>& url);

private:
    struct SubmissionUploads;
    // Uploads the encoded pictures, then writes the listing.
    static void sendBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                             std::shared_ptr<SubmissionUploads> uploads, std::vector<QByteArray> toUpload,
                             BusinessWriteCompletion answer);
    // One record of a collection; failure (no record) on an error (logged) and when there is no such
    // document.
    template <typename Record>
    static void getRecord(const QString& collection, const QString& documentID,
                          platform::cloud::Source source,
                          std::function<void(std::shared_ptr<Record>)> completion);
    // Adds a document at the given identifier, or at a generated one, answering as addDocument does.
    static void writeNewDocument(const QString& collection, const std::optional<QString>& documentID,
                                 Fields data, const QString& successWords, AddCompletion completion);
    // The same, answering the service's error too.
    using AddAnswer = std::function<void(std::optional<platform::cloud::CloudError> error,
                                         std::optional<QString> documentID)>;
    static void writeNewDocument(const QString& collection, const std::optional<QString>& documentID,
                                 Fields data, const QString& successWords, AddAnswer completion);
    static void updateNotificationField(const QString& key, const std::optional<QString>& documentID,
                                        const std::optional<QString>& text);
    static void deleteDocument(const QString& collection, const std::optional<QString>& documentID,
                               const QString& successWords, DeleteCompletion completion);
    // Sends field changes to one document; logs the success words and the identifier, or the error.
    static void updateDocument(const QString& collection, const QString& documentID, Fields changes,
                               const QString& successWords, std::function<void(bool)> completion);
    // The same, answering the error itself (none on success).
    static void
    sendDocumentChanges(const QString& collection, const QString& documentID, Fields changes,
                        const QString& successWords,
                        std::function<void(std::optional<platform::cloud::CloudError>)> completion);
    // A status write of a moderated record: the record's {"publishStatus": ...} to its document.
    template <typename Record>
    static void writePublishStatus(const QString& collection, const std::shared_ptr<Record>& record,
                                   platform::cloud::Fields changes, const QString& successWords,
                                   StatusWriteCompletion<Record> completion);

    QRVDataProviderManager() = default;
};
