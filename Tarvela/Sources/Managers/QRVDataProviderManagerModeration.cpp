// The administrators' reads and writes of QRVDataProviderManager.
#include "Managers/QRVBusiness.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Foundation/Log.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"
#include "QKKit/Manager/QKAlertV2Button.h"
#include "QKKit/Manager/QKGUIManager.h"

namespace cloud = platform::cloud;

namespace {

using Direction = cloud::Query::Direction;

const QString kPublishStatus = QStringLiteral("publishStatus");
const QString kCreateAt = QStringLiteral("createAt");

// What a status write or delete of a record the program made (not read from the cloud) answers.
cloud::CloudError kNoDocumentIdentifier() {
    return cloud::CloudError::invalidArgument(QStringLiteral("The record has no document identifier."));
}

// The completion, after the log has the size of a list that was read: the words with %1 for the size.
template <typename Record>
QRVDataProviderManager::ModerationListCompletion<Record>
sizeLogged(const QString& words, QRVDataProviderManager::ModerationListCompletion<Record> completion) {
    // The wrapper keeps copies of the words and the completion, so it stays usable after
    // sizeLogged returns. The size is logged before the caller's completion runs, and only when
    // the read succeeded and a list came back. For example, "Get Business --> %1" with 25 records
    // logs "Get Business --> 25" after the prefix.
    return [words, completion](bool success, auto records, auto error) {
        if (success && records)
            platform::log(QRVDataProviderManager::kDocumentDatabaseLogPrefix + words.arg(records->size()));
        // A null completion is skipped, but the size has still been logged.
        if (completion)
            completion(success, std::move(records), std::move(error));
    };
}

} // namespace

// Comments come newest first. lastComment goes to getRecords unchanged, and the read uses
// Source::Default, while the business, review and feedback lists ask Source::Server.
void QRVDataProviderManager::getAllQuestionComments(const QRVComment* lastComment, int limit,
                                                    CommentListCompletion completion) {
    const cloud::Query query = cloud::Query(QStringLiteral("QuestionComments"))
                                   .orderBy(kCreateAt, Direction::Descending)
                                   .limit(limit);
    getRecords<QRVComment>(query, lastComment, cloud::Source::Default, std::move(completion));
}

void QRVDataProviderManager::getAllBusinesses(std::optional<int> publishStatus,
                                              const QRVCloudRecordProtocol* after, int limit,
                                              ModerationListCompletion<QRVBusiness> completion) {
    cloud::Query query(QStringLiteral("Businesses"));
    // With no status, every business is listed. With one, only businesses whose publishStatus
    // equals it are listed, compared as a 64-bit integer (1 becomes qint64 1).
    if (publishStatus)
        query = query.whereEqualTo(kPublishStatus, qint64(*publishStatus));
    // Ordering and limit are added in both cases, after the optional filter.
    query = query.orderBy(kCreateAt, Direction::Descending).limit(limit);
    getRecords<QRVBusiness>(
        query, after, cloud::Source::Server,
        sizeLogged<QRVBusiness>(QStringLiteral("Get Business --> %1"), std::move(completion)));
}

void QRVDataProviderManager::getAllPromotionAds(const QRVCloudRecordProtocol* after, int limit,
                                                PromotionListCompletion completion) {
    // Promotion ads are sorted by their publish status, lowest first, not by date.
    const cloud::Query query = cloud::Query(QStringLiteral("PromotionAds"))
                                   .orderBy(kPublishStatus, Direction::Ascending)
                                   .limit(limit);
    getRecords<QRVPromotionAd>(query, after, cloud::Source::Default, std::move(completion));
}

void QRVDataProviderManager::getAllReviews(const QRVCloudRecordProtocol* after, int limit,
                                           ModerationListCompletion<QRVReview> completion) {
    // Reviews are ordered by updateAt, not createAt, so the one changed most recently comes first.
    const cloud::Query query = cloud::Query(QStringLiteral("Reviews"))
                                   .orderBy(QStringLiteral("updateAt"), Direction::Descending)
                                   .limit(limit);
    getRecords<QRVReview>(
        query, after, cloud::Source::Server,
        sizeLogged<QRVReview>(QStringLiteral("Get Review List --> %1"), std::move(completion)));
}

void QRVDataProviderManager::getUserFeedbacks(int limit, FeedbackListCompletion completion) {
    const cloud::Query query =
        cloud::Query(QStringLiteral("UserFeedbacks")).orderBy(kCreateAt, Direction::Descending).limit(limit);
    // No record is passed to start after, so each call reads the newest `limit` feedbacks.
    getRecords<QRVUserFeedback>(query, nullptr, cloud::Source::Server, std::move(completion));
}

// The one write path for the three publish-status updates; only the collection, the fields and the
// log words differ.
template <typename Record>
void QRVDataProviderManager::writePublishStatus(const QString& collection,
                                                const std::shared_ptr<Record>& record, cloud::Fields changes,
                                                const QString& successWords,
                                                StatusWriteCompletion<Record> completion) {
    // On success the caller gets back the same record it passed in. On failure it gets nullptr and
    // the error. Success is simply the absence of an error.
    auto answer = [completion, record](std::optional<cloud::CloudError> error) {
        if (completion)
            completion(!error, error ? nullptr : record, error);
    };
    // A null record, or one without documentID, never reaches the store. Its error is still
    // delivered later on the main queue, not during this call.
    if (!record || !record->documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(kNoDocumentIdentifier()); });
    // The changes are moved on, and successWords is passed along so sendDocumentChanges can use it
    // in its log.
    sendDocumentChanges(collection, *record->documentID, std::move(changes), successWords, answer);
}

void QRVDataProviderManager::updateBusinessPublishStatus(const std::shared_ptr<QRVBusiness>& business,
                                                         StatusWriteCompletion<QRVBusiness> completion) {
    // A null business gives empty fields here, but writePublishStatus rejects the null record
    // before anything is sent.
    writePublishStatus(QStringLiteral("Businesses"), business,
                       business ? business->dictionaryForPublishStatus() : cloud::Fields(),
                       QStringLiteral("Update business success "), std::move(completion));
}

void QRVDataProviderManager::updatePromotionAdPublishStatus(
    const std::shared_ptr<QRVPromotionAd>& promotion, StatusWriteCompletion<QRVPromotionAd> completion) {
    writePublishStatus(QStringLiteral("PromotionAds"), promotion,
                       promotion ? promotion->dictionaryForPublishStatus() : cloud::Fields(),
                       QStringLiteral("Update promotion ad success "), std::move(completion));
}

void QRVDataProviderManager::updateReviewPublishStatus(const std::shared_ptr<QRVReview>& review,
                                                       StatusWriteCompletion<QRVReview> completion) {
    // The service counts the listing's statistics again within the same write.
    writePublishStatus(QStringLiteral("Reviews"), review,
                       review ? review->dictionaryForPublishStatus() : cloud::Fields(),
                       QStringLiteral("Update review success "), std::move(completion));
}

void QRVDataProviderManager::deleteDocument(const QString& collection,
                                            const std::optional<QString>& documentID,
                                            const QString& successWords, DeleteCompletion completion) {
    // Success is reported as the absence of an error, and the error is passed on unchanged.
    auto answer = [completion](std::optional<cloud::CloudError> error) {
        if (completion)
            completion(!error, error);
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    // The identifier is checked before the store, so a call with neither gets the no-identifier
    // error, not unavailable.
    if (!documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(kNoDocumentIdentifier()); });
    if (!store)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(cloud::CloudError::unavailable()); });
    // The identifier is copied so that the callback can still name it in the success log.
    const QString id = *documentID;
    store->deleteDocument(collection, id, [answer, id, successWords](std::optional<cloud::CloudError> error) {
        // A failure is logged with its own description and passed on. A success logs the prefix,
        // the words and the id: "Delete comment " with id "abc" logs "Delete comment abc".
        if (error) {
            platform::log(error->localizedDescription());
            return answer(error);
        }
        platform::log(kDocumentDatabaseLogPrefix + successWords + id);
        answer(std::nullopt);
    });
}

void QRVDataProviderManager::deleteQuestionComment(const std::shared_ptr<QRVComment>& comment,
                                                   DeleteCompletion completion) {
    // A null comment becomes std::nullopt, which deleteDocument answers with the no-identifier
    // error.
    deleteDocument(QStringLiteral("QuestionComments"), comment ? comment->documentID : std::nullopt,
                   QStringLiteral("Delete comment "), std::move(completion));
}

void QRVDataProviderManager::deleteUserFeedback(const std::shared_ptr<QRVUserFeedback>& feedback,
                                                DeleteCompletion completion) {
    deleteDocument(QStringLiteral("UserFeedbacks"), feedback ? feedback->documentID : std::nullopt,
                   QStringLiteral("Delete Feedback "), std::move(completion));
}

void QRVDataProviderManager::updateNotificationTitle(const std::optional<QString>& documentID,
                                                     const std::optional<QString>& title) {
    // Title and message share one path; only the field key differs.
    updateNotificationField(QStringLiteral("title"), documentID, title);
}

void QRVDataProviderManager::updateNotificationMessage(const std::optional<QString>& documentID,
                                                       const std::optional<QString>& message) {
    updateNotificationField(QStringLiteral("message"), documentID, message);
}

// A text of only spaces, such as "   ", is not written, but " \n" is. A missing identifier, text
// or store ends the call silently: no callback exists to tell the caller.
void QRVDataProviderManager::updateNotificationField(const QString& key,
                                                     const std::optional<QString>& documentID,
                                                     const std::optional<QString>& text) {
    // Only the space character makes a text empty: a line break is content.
    if (!documentID || !text || QString(*text).remove(QLatin1Char(' ')).isEmpty())
        return;
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store)
        return;
    // Only the one key, with the text exactly as given, spaces included, is sent to the
    // "Notifications" document.
    store->updateData(
        QStringLiteral("Notifications"), *documentID, {{key, cloud::Value(*text)}},
        [](std::optional<cloud::CloudError> error) {
            if (error)
                return platform::log(error->localizedDescription());
            // Success is shown on whichever controller is top-most when the write answers. With
            // none, the write has still happened, but no alert is shown.
            platform::ui::ViewController* top = QKApplicationExtensions::topMostViewController();
            if (!top)
                return;
            top->present(QKGUIManager::alert_v2(QStringLiteral("Success"), std::nullopt,
                                                {QKAlertV2Button{QStringLiteral("OK"), "ok"}}, {}),
                         true);
        });
}
