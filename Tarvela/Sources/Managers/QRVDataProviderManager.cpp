/*
 * Wraps the cloud document and file stores for the app's screens. Each call builds a query or a
 * document's fields, runs it through getRecords, getRecord, writeNewDocument or
 * sendDocumentChanges, and answers on a completion that may be empty. The store handles are looked
 * up on every call. When a store is missing, the answer is still posted to the main thread as a
 * failure. A business submission shrinks its pictures off the main thread and uploads them
 * together under a SubmissionUploads counter. It then creates or updates the record. A failure
 * undoes the uploads; a success deletes the pictures they replaced.
 */
#include "Managers/QRVDataProviderManager.h"

#include "Data/QRVDistrict.h"
#include "Data/QRVProvince.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVWard.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVBusinessImageShrinker.h"
#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVNotification.h"
#include "Managers/QRVOffer.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVReview.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Foundation/Log.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Foundation/QKDispatchQueue.h"

#include <QPixmap>
#include <QUuid>

#include <algorithm>

namespace cloud = platform::cloud;

namespace {

const QString kAccountDeleteRequest = QStringLiteral("AccountDeleteRequest");
const QString kUserID = QStringLiteral("userID");
const QString kDate = QStringLiteral("date");
const QString kPromotionAds = QStringLiteral("PromotionAds");
const QString kNotifications = QStringLiteral("Notifications");
const QString kQuestionComments = QStringLiteral("QuestionComments");
// Logged whenever the shared cloud services are absent at the moment of a call.
const QString kNotConfigured = QStringLiteral("The cloud services are not configured.");
const QString kBusinesses = QStringLiteral("Businesses");
const QString kReviews = QStringLiteral("Reviews");
const QString kPublishStatus = QStringLiteral("publishStatus");
const QString kBusinessID = QStringLiteral("businessID");
const QString kCreateAt = QStringLiteral("createAt");

using Direction = cloud::Query::Direction;

// A completion the caller may have left empty, made safe to call.
template <typename... Args> std::function<void(Args...)> orIgnore(std::function<void(Args...)> completion) {
    // The given completion is returned unchanged. An empty one becomes a lambda that does nothing,
    // so callers can call the result without checking it.
    if (completion)
        return completion;
    return [](Args...) {};
}

} // namespace

QRVDataProviderManager& QRVDataProviderManager::shared() {
    // A function-local static, built on the first call and shared by every later one.
    static QRVDataProviderManager manager;
    return manager;
}

// Looked up at each use rather than kept, so the handles never outlive the services they point into.
cloud::DocumentStore* QRVDataProviderManager::documentDatabaseRef() const {
    auto* services = cloud::CloudServices::shared();
    return services ? &services->documents() : nullptr;
}

cloud::FileStore* QRVDataProviderManager::storageRef() const {
    auto* services = cloud::CloudServices::shared();
    return services ? &services->files() : nullptr;
}

cloud::Query QRVDataProviderManager::withPublicContentFilters(const cloud::Query& query) {
    // Keeps only documents with publishStatus 1, isiOS true and a publishAt not later than now, so
    // an item scheduled ahead stays hidden until its time. "Now" is taken when the query is built,
    // not when the store runs it.
    return query.whereEqualTo(QStringLiteral("publishStatus"), 1)
        .whereEqualTo(QStringLiteral("isiOS"), true)
        .whereLessThanOrEqualTo(QStringLiteral("publishAt"), cloud::Timestamp::now());
}

void QRVDataProviderManager::getDocuments(const cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                                          cloud::Source source, DocumentsCompletion completion) {
    // Adapts a two-argument completion to the overload that carries the error, and drops the
    // error.
    getDocuments(query, cursor, source,
                 DocumentsOrErrorCompletion([completion](bool success, auto documents, auto) {
                     if (completion)
                         completion(success, std::move(documents));
                 }));
}

void QRVDataProviderManager::getDocuments(const cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                                          cloud::Source source, DocumentsOrErrorCompletion completion) {
    auto answer = [completion](std::optional<cloud::CloudError> error,
                               std::optional<std::vector<cloud::DocumentSnapshot>> documents) {
        if (error)
            platform::log(error->localizedDescription());
        if (!completion)
            return;
        // A read with neither an error nor documents is treated as unavailable, so the caller
        // receives either documents or an error.
        if (!error && !documents)
            error = cloud::CloudError::unavailable();
        if (error)
            return completion(false, std::nullopt, std::move(error));
        completion(true, std::move(documents), std::nullopt);
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    // Without a store the answer is posted to the main thread rather than called in place, so
    // callers see the same asynchronous order either way.
    if (!store)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(cloud::CloudError::unavailable(), {}); });
    cloud::Query read = query;
    // The cursor moves the read forward only when it came from a read document. A record built for
    // writing has no snapshot, so the query starts from the top.
    if (cursor && cursor->documentSnapshot)
        read = read.startAfter(*cursor->documentSnapshot);
    store->getDocuments(read, source, [answer](auto error, auto documents) {
        answer(std::move(error), std::move(documents));
    });
}

void QRVDataProviderManager::addDocument(const QString& collection, Fields data, const QString& successWords,
                                         AddCompletion completion) {
    // No identifier is given: the store chooses the new document's address.
    writeNewDocument(collection, std::nullopt, std::move(data), successWords, std::move(completion));
}

void QRVDataProviderManager::requestAccountDeletion(std::function<void(bool)> completion) {
    auto answer = [completion](bool success) {
        if (completion)
            completion(success);
    };
    const auto user = QRVUser::currentUser();
    // The account is held weakly. A signed-out or released account answers false without writing
    // anything.
    const auto account = user ? user->firUser.lock() : nullptr;
    if (!account)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false); });
    // The request is a new document holding the account's uid and the server's time. The caller
    // learns only whether it was added.
    addDocument(kAccountDeleteRequest, {{kUserID, account->uid()}, {kDate, cloud::Value::serverTimestamp()}},
                QStringLiteral("Request success "), [answer](bool success, auto) { answer(success); });
}

void QRVDataProviderManager::addQuestionComment(const std::shared_ptr<QRVComment>& comment,
                                                CommentCompletion completion) {
    auto answer = [completion](std::shared_ptr<QRVComment> stored, std::optional<cloud::CloudError> error) {
        // Success is judged by whether a stored comment comes back, so a failure without an error
        // still answers false.
        const bool success = stored != nullptr;
        if (completion)
            completion(success, std::move(stored), std::move(error));
    };
    // A null comment, or one whose fields dictionaryForCreate() refuses, fails without reaching
    // the store.
    std::optional<Fields> data = comment ? comment->dictionaryForCreate() : std::nullopt;
    if (!data)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(nullptr, std::nullopt); });
    writeNewDocument(kQuestionComments, std::nullopt, std::move(*data),
                     QStringLiteral("Create comment success "),
                     AddAnswer([answer, comment](auto error, std::optional<QString> id) {
                         if (error || !id)
                             return answer(nullptr, std::move(error));
                         // The same comment object takes its new identifier and the device's clock
                         // as its creation time, so the caller can show it at once without reading
                         // it back.
                         comment->documentID = std::move(id);
                         comment->createAt = QDateTime::currentDateTime();
                         answer(comment, std::nullopt);
                     }));
}

void QRVDataProviderManager::getQuestionComments(
    const QRVQuestion* question, const QRVComment* lastComment, int limit,
    std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVComment>>>)> completion) {
    if (!question) {
        return QKDispatchQueue::qk_mainAsync([completion] {
            if (completion)
                completion(false, std::nullopt);
        });
    }
    using Direction = cloud::Query::Direction;
    // Pinned comments come first by descending pinIndex, then the newest. A lastComment taken from
    // a read document continues the list after it.
    const cloud::Query query = cloud::Query(kQuestionComments)
                                   .whereEqualTo(QStringLiteral("questionID"), question->questionID)
                                   .orderBy(QStringLiteral("pinIndex"), Direction::Descending)
                                   .orderBy(QStringLiteral("createAt"), Direction::Descending)
                                   .limit(limit);
    getRecords<QRVComment>(query, lastComment, cloud::Source::Default, std::move(completion));
}

void QRVDataProviderManager::getPromotionAds(
    const QRVPromotionAd* after, int limit,
    std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVPromotionAd>>>)> completion) {
    const cloud::Query query = withPublicContentFilters(cloud::Query(kPromotionAds)).limit(limit);
    getRecords<QRVPromotionAd>(
        query, after, cloud::Source::Default, [completion](bool success, auto promotions) {
            if (!completion)
                return;
            if (!success || !promotions)
                return completion(false, std::nullopt);
            // The sort runs on each page after the limit, so an ad on a later page never moves
            // ahead of this one. Lower priorityIndex comes first, and ads with equal values keep
            // the server's order: priorities 2, 0, 1 become 0, 1, 2.
            std::stable_sort(promotions->begin(), promotions->end(), [](const auto& a, const auto& b) {
                return a->priorityIndex < b->priorityIndex;
            });
            completion(true, std::move(promotions));
        });
}

void QRVDataProviderManager::getPromotionAd(
    const std::optional<QString>& documentID,
    std::function<void(bool, std::shared_ptr<QRVPromotionAd>)> completion) {
    auto answer = [completion](std::shared_ptr<QRVPromotionAd> promotion) {
        if (!completion)
            return;
        // A found record is the only success.
        const bool success = promotion != nullptr;
        completion(success, std::move(promotion));
    };
    if (!documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(nullptr); });
    // A link to a promotion that was deleted leads nowhere.
    getRecord<QRVPromotionAd>(kPromotionAds, *documentID, cloud::Source::Default, answer);
}

void QRVDataProviderManager::getOffer(const std::optional<QString>& documentID,
                                      std::function<void(bool, std::shared_ptr<QRVOffer>)> completion) {
    auto answer = [completion](std::shared_ptr<QRVOffer> offer) {
        const bool success = offer != nullptr; // before the move: argument order is unspecified
        if (completion)
            completion(success, std::move(offer));
    };
    if (!documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(nullptr); });
    // A missing offer is a failure: the link leads nowhere rather than to an empty article.
    getRecord<QRVOffer>(QStringLiteral("Offers"), *documentID, cloud::Source::Default, answer);
}

template <typename Record>
void QRVDataProviderManager::getRecord(const QString& collection, const QString& documentID,
                                       cloud::Source source,
                                       std::function<void(std::shared_ptr<Record>)> completion) {
    // A missing store is logged and answered with null on the main thread.
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store) {
        platform::log(kNotConfigured);
        return QKDispatchQueue::qk_mainAsync([completion] { completion(nullptr); });
    }
    store->getDocument(collection, documentID, source,
                       [completion](std::optional<cloud::CloudError> error,
                                    std::optional<cloud::DocumentSnapshot> document) {
                           if (error)
                               platform::log(error->localizedDescription());
                           // An error, an absent document, or one that does not exist all answer
                           // null, so callers never receive an empty record.
                           if (error || !document || !document->exists())
                               return completion(nullptr);
                           // The record type must be constructible from a snapshot, as QRVComment
                           // is.
                           completion(std::make_shared<Record>(*document));
                       });
}

void QRVDataProviderManager::writeNewDocument(const QString& collection,
                                              const std::optional<QString>& documentID, Fields data,
                                              const QString& successWords, AddCompletion completion) {
    // Adapts the error-and-identifier answer to a success flag and the identifier for callers that
    // need no error.
    const auto answer = orIgnore(std::move(completion));
    writeNewDocument(
        collection, documentID, std::move(data), successWords,
        AddAnswer([answer](auto error, std::optional<QString> id) { answer(!error, std::move(id)); }));
}

void QRVDataProviderManager::writeNewDocument(const QString& collection,
                                              const std::optional<QString>& documentID, Fields data,
                                              const QString& successWords, AddAnswer completion) {
    const auto answer = [completion](std::optional<cloud::CloudError> error, std::optional<QString> id) {
        if (completion)
            completion(std::move(error), std::move(id));
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store) {
        platform::log(kNotConfigured);
        return QKDispatchQueue::qk_mainAsync(
            [answer] { answer(cloud::CloudError::unavailable(), std::nullopt); });
    }
    // A generated address comes back at once; the answer, later, reads it from here.
    auto kept = std::make_shared<std::optional<cloud::DocumentReference>>();
    // Runs when the store reports the write. By then the reference kept above holds the address
    // the document was written to.
    auto written = [answer, kept, successWords](std::optional<cloud::CloudError> error) {
        if (error) {
            platform::log(error->localizedDescription());
            return answer(std::move(error), std::nullopt);
        }
        // A success with no reference or an empty identifier is reported as internal, so a
        // successful answer carries a non-empty identifier.
        if (!*kept || (*kept)->id.isEmpty())
            return answer(cloud::CloudError::internal(), std::nullopt);
        platform::log(kDocumentDatabaseLogPrefix + successWords + (*kept)->id);
        answer(std::nullopt, (*kept)->id);
    };
    // With a chosen identifier the document is created at that address; a review's identifier, for
    // example, comes from its listing and author. Otherwise the store assigns the address and
    // returns it.
    if (documentID) {
        *kept = cloud::DocumentReference{collection, *documentID};
        store->createDocument(collection, *documentID, std::move(data), std::move(written));
    } else {
        *kept = store->addDocument(collection, std::move(data), std::move(written));
    }
}

void QRVDataProviderManager::updateDocument(const QString& collection, const QString& documentID,
                                            Fields changes, const QString& successWords,
                                            std::function<void(bool)> completion) {
    // The completion is called without a check here, so it must be set.
    sendDocumentChanges(collection, documentID, std::move(changes), successWords,
                        [completion](std::optional<cloud::CloudError> error) { completion(!error); });
}

void QRVDataProviderManager::sendDocumentChanges(
    const QString& collection, const QString& documentID, Fields changes, const QString& successWords,
    std::function<void(std::optional<cloud::CloudError>)> completion) {
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store) {
        platform::log(kNotConfigured);
        // The completion is called directly in every branch, so this path needs a non-empty one.
        return QKDispatchQueue::qk_mainAsync([completion] { completion(cloud::CloudError::unavailable()); });
    }
    store->updateData(collection, documentID, std::move(changes),
                      [completion, documentID, successWords](std::optional<cloud::CloudError> error) {
                          if (error) {
                              platform::log(error->localizedDescription());
                              return completion(error);
                          }
                          // A success logs the prefix, the caller's words and the document's
                          // identifier.
                          platform::log(kDocumentDatabaseLogPrefix + successWords + documentID);
                          completion(std::nullopt);
                      });
}

// MARK: - Listings

void QRVDataProviderManager::getBusinesses(const QRVProvince* province, const QRVDistrict* district,
                                           const QRVWard* ward, const QRVBusiness* after, int limit,
                                           BusinessListCompletion completion) {
    // Each given area narrows the query, and a null one is left unfiltered. Only enabled listings
    // come back, ranked by rankScore and then updateAt, both descending, and read from the server
    // rather than the cache.
    cloud::Query query(kBusinesses);
    if (province)
        query = query.whereEqualTo(QStringLiteral("provinceID"), province->provinceID);
    if (district)
        query = query.whereEqualTo(QStringLiteral("districtID"), district->districtID);
    if (ward)
        query = query.whereEqualTo(QStringLiteral("wardID"), ward->wardID);
    query = query.whereEqualTo(kPublishStatus, qint64(QRVContentEnableStatus::enable))
                .orderBy(QStringLiteral("rankScore"), Direction::Descending)
                .orderBy(QStringLiteral("updateAt"), Direction::Descending)
                .limit(limit);
    // The count is logged only for a successful read; the completion is optional.
    getRecords<QRVBusiness>(query, after, cloud::Source::Server, [completion](bool success, auto businesses) {
        if (success && businesses)
            platform::log(kDocumentDatabaseLogPrefix + QStringLiteral("Get Business --> ") +
                          QString::number(businesses->size()));
        if (completion)
            completion(success, std::move(businesses));
    });
}

void QRVDataProviderManager::getBusiness(const QString& documentID, BusinessCompletion completion) {
    getRecord<QRVBusiness>(kBusinesses, documentID, cloud::Source::Server,
                           [completion](std::shared_ptr<QRVBusiness> business) {
                               if (!completion)
                                   return;
                               const bool found = business != nullptr;
                               completion(found, std::move(business));
                           });
}

void QRVDataProviderManager::getMyBusiness(const std::optional<QString>& userID,
                                           BusinessCompletion completion) {
    const auto answer = orIgnore(std::move(completion));
    if (!userID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr); });
    // Looks up one listing for the owner. Disabled ones are excluded; the lowest publishStatus
    // comes first, then the newest.
    const cloud::Query query = cloud::Query(kBusinesses)
                                   .whereEqualTo(kUserID, *userID)
                                   .whereNotEqualTo(kPublishStatus, qint64(QRVContentEnableStatus::disable))
                                   .orderBy(kPublishStatus, Direction::Ascending)
                                   .orderBy(kCreateAt, Direction::Descending)
                                   .limit(1);
    getRecords<QRVBusiness>(query, nullptr, cloud::Source::Server, [answer](bool success, auto businesses) {
        if (!success || !businesses)
            return answer(false, nullptr);
        // No matching listing is still a success, answered with a null record.
        answer(true, businesses->empty() ? nullptr : businesses->front());
    });
}

namespace {

// A picture to shrink and upload, the record's fields that will name it and where a form keeps its upload.
struct SubmittedPicture {
    QImage image;
    QRVBusinessImageShrinker::Limits limits;
    // Member pointers let one path serve both pictures: they name which of the business's fields
    // and which of the form's kept slots this picture fills.
    std::optional<QString> QRVBusiness::*path;
    std::optional<QUrl> QRVBusiness::*url;
    std::optional<QRVKeptUpload> QRVKeptBusinessPictures::*slot;
    // The pixmap's cacheKey, which goes into the kept upload so that a later try can tell whether
    // the same picture is sent again.
    qint64 pictureKey;
};

} // namespace

// The submission's uploads, waited for together as a dispatch group would: the last to leave hands over
// whether all of them succeeded. Each picture keeps what the record held before, so that a submission that
// fails can put it back and remove what it uploaded, and one that is stored can remove what it replaced.
struct QRVDataProviderManager::SubmissionUploads {
    struct Picture {
        std::optional<QString> QRVBusiness::*path;
        std::optional<QUrl> QRVBusiness::*url;
        std::optional<QRVKeptUpload> QRVKeptBusinessPictures::*slot;
        std::optional<QString> previousPath;
        std::optional<QUrl> previousURL;
        // This submission's upload, or the kept one it sends again.
        std::optional<QRVKeptUpload> uploaded;
    };
    std::vector<Picture> pictures;
    // Where the form keeps what a failed submission uploaded; none: such uploads are removed.
    std::shared_ptr<QRVKeptBusinessPictures> kept;
    // The picture of each upload, in the order of the pictures.
    std::vector<qint64> pictureKeys;
    // The uploads not yet answered; leave() hands over when this reaches zero.
    int pending = 0;
    // The first upload's failure, none while all succeed.
    std::optional<cloud::CloudError> error;
    std::function<void(std::optional<cloud::CloudError> error)> notify;

    void leave() {
        if (--pending > 0)
            return;
        // notify is moved out and cleared before it runs, so a further leave() cannot call it a
        // second time.
        const auto done = std::move(notify);
        notify = nullptr;
        if (done)
            done(error);
    }
    // The submission did not go through: its own uploads go and the record is as it was.
    void undo(QRVBusiness& business) const {
        for (const Picture& picture : pictures) {
            // This try's upload goes into the form's slot for the next try when there is a slot
            // holder, and is deleted from storage otherwise. Then the record's path and URL return
            // to what they held before.
            if (picture.uploaded && kept)
                keep(*picture.uploaded, (*kept).*picture.slot);
            else if (picture.uploaded)
                QRVDataProviderManager::deleteImage(picture.uploaded->path);
            business.*picture.path = picture.previousPath;
            business.*picture.url = picture.previousURL;
        }
    }
    // The submission is stored: the pictures it replaced and the kept ones it did not send are no longer
    // shown anywhere.
    void dropReplaced(const QRVBusiness& business) const {
        for (const Picture& picture : pictures) {
            // A replaced picture is deleted only when its path differs from the new one, so
            // resending a kept upload never deletes the file it points to.
            if (picture.uploaded && picture.previousPath && picture.previousPath != picture.uploaded->path)
                QRVDataProviderManager::deleteImage(*picture.previousPath);
        }
        if (!kept)
            return;
        for (auto [slot, path] : {std::pair{&QRVKeptBusinessPictures::profile, &QRVBusiness::avatarPath},
                                  {&QRVKeptBusinessPictures::certificate, &QRVBusiness::certificatePath}}) {
            std::optional<QRVKeptUpload>& upload = (*kept).*slot;
            // Each kept slot is compared with the record's path as stored. A kept file the record
            // does not use is deleted, and the slot is emptied either way.
            if (upload && business.*path != upload->path)
                QRVDataProviderManager::deleteImage(upload->path);
            upload.reset();
        }
    }
    // The upload takes the slot; one kept there before is no longer sent.
    static void keep(const QRVKeptUpload& upload, std::optional<QRVKeptUpload>& slot) {
        // A different upload already in the slot is deleted before it is replaced; the same path
        // is simply overwritten.
        if (slot && slot->path != upload.path)
            QRVDataProviderManager::deleteImage(slot->path);
        slot = upload;
    }
};

void QRVDataProviderManager::dropKeptPictures(QRVKeptBusinessPictures& kept) {
    // Deletes whatever the form kept for both pictures and empties both slots.
    for (std::optional<QRVKeptUpload>* upload : {&kept.profile, &kept.certificate}) {
        if (*upload)
            deleteImage((*upload)->path);
        upload->reset();
    }
}

void QRVDataProviderManager::submitBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                                            const std::optional<QPixmap>& profileImage,
                                            const std::optional<QPixmap>& certificateImage,
                                            BusinessCompletion completion) {
    // Drops the error for callers that need only the success flag and the record.
    submitBusiness(isEditing, business, profileImage, certificateImage,
                   BusinessWriteCompletion([completion](bool success, auto record, auto) {
                       if (completion)
                           completion(success, std::move(record));
                   }));
}

void QRVDataProviderManager::submitBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                                            const std::optional<QPixmap>& profileImage,
                                            const std::optional<QPixmap>& certificateImage,
                                            BusinessWriteCompletion completion,
                                            std::shared_ptr<QRVKeptBusinessPictures> kept) {
    const auto answer = orIgnore(std::move(completion));
    // A null business fails on the main thread without uploading anything.
    if (!business)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr, std::nullopt); });

    // A picture kept from a failed try goes as it was uploaded. Any other is encoded: a pixmap is the main
    // thread's; its image (shared, not copied) is what the encoding reads.
    auto uploads = std::make_shared<SubmissionUploads>();
    uploads->kept = kept;
    std::vector<SubmissionUploads::Picture> reused;
    std::vector<SubmittedPicture> pictures;
    auto submit = [&](const std::optional<QPixmap>& pixmap, QRVBusinessImageShrinker::Limits limits,
                      std::optional<QString> QRVBusiness::*path, std::optional<QUrl> QRVBusiness::*url,
                      std::optional<QRVKeptUpload> QRVKeptBusinessPictures::*slot) {
        if (!pixmap)
            return;
        // Without a place for kept uploads, every given pixmap is encoded afresh.
        const std::optional<QRVKeptUpload>& upload = kept ? (*kept).*slot : std::nullopt;
        // A kept upload that serves this pixmap is reused, along with the record's current path
        // and URL saved for undo. Any other pixmap becomes an image queued for encoding, with its
        // cacheKey.
        if (upload && upload->serves(*pixmap))
            reused.push_back({path, url, slot, (*business).*path, (*business).*url, upload});
        else
            pictures.push_back({pixmap->toImage(), limits, path, url, slot, pixmap->cacheKey()});
    };
    submit(profileImage, QRVBusinessImageShrinker::kProfile, &QRVBusiness::avatarPath,
           &QRVBusiness::avatarURL, &QRVKeptBusinessPictures::profile);
    submit(certificateImage, QRVBusinessImageShrinker::kCertificate, &QRVBusiness::certificatePath,
           &QRVBusiness::certificateURL, &QRVKeptBusinessPictures::certificate);
    // With nothing to encode, the record is sent with the reused uploads only. This is still
    // posted to the main thread, so the answer never arrives during this call.
    if (pictures.empty())
        return QKDispatchQueue::qk_mainAsync([=] {
            uploads->pictures = reused;
            sendBusiness(isEditing, business, uploads, {}, answer);
        });

    // A large photo takes seconds to shrink and encode: that runs beside the main thread, which keeps
    // drawing the progress box. Only images and bytes cross; the record and the answer wait on the main
    // thread in `waiting`, which the worker hands back untouched.
    struct Waiting {
        bool isEditing;
        std::shared_ptr<QRVBusiness> business;
        BusinessWriteCompletion answer;
        std::shared_ptr<SubmissionUploads> uploads;
        std::vector<SubmissionUploads::Picture> reused;
    };
    auto waiting =
        std::make_shared<Waiting>(Waiting{isEditing, business, answer, uploads, std::move(reused)});
    QKDispatchQueue::qk_globalAsyncSafe(
        QKDispatchQueue::QoSClass::userInitiated,
        [waiting = std::move(waiting), pictures = std::move(pictures),
         scale = QKDeviceExtensions::screenScale(), encoder = pictureEncoder]() mutable {
            std::vector<std::pair<SubmittedPicture, QByteArray>> encoded;
            for (SubmittedPicture& picture : pictures) {
                // A picture that cannot be encoded is left out rather than failing the listing.
                auto bytes = QRVBusinessImageShrinker::shrink(picture.image, scale, picture.limits, encoder);
                // The image is released as soon as it is shrunk, freeing its memory before the
                // next picture.
                picture.image = QImage();
                // A picture that fails to encode is left out. If both fail, the record still goes
                // with no new upload, because the list of bytes is then empty.
                if (bytes)
                    encoded.emplace_back(std::move(picture), std::move(bytes->data));
            }
            QKDispatchQueue::qk_mainAsync([waiting = std::move(waiting), encoded = std::move(encoded)] {
                // The pictures to upload first, in the order of their bytes; then the kept ones.
                SubmissionUploads& uploads = *waiting->uploads;
                std::vector<QByteArray> bytes;
                std::vector<qint64> keys;
                for (const auto& [picture, data] : encoded) {
                    // Encoded pictures go first, so that index i of the bytes, the keys and
                    // uploads->pictures names the same picture; the upload answers in sendBusiness
                    // index pictures by that i. The previous path and URL are read from the record
                    // now, on the main thread.
                    uploads.pictures.push_back({picture.path,
                                                picture.url,
                                                picture.slot,
                                                (*waiting->business).*picture.path,
                                                (*waiting->business).*picture.url,
                                                {}});
                    bytes.push_back(data);
                    keys.push_back(picture.pictureKey);
                }
                uploads.pictureKeys = std::move(keys);
                // Reused pictures follow the encoded ones, so the upload indexes stay valid.
                uploads.pictures.insert(uploads.pictures.end(), waiting->reused.begin(),
                                        waiting->reused.end());
                sendBusiness(waiting->isEditing, waiting->business, std::move(waiting->uploads),
                             std::move(bytes), std::move(waiting->answer));
            });
        });
}

void QRVDataProviderManager::sendBusiness(bool isEditing, const std::shared_ptr<QRVBusiness>& business,
                                          std::shared_ptr<SubmissionUploads> uploads,
                                          std::vector<QByteArray> toUpload, BusinessWriteCompletion answer) {
    auto write = [isEditing, business, answer, uploads](std::optional<cloud::CloudError> uploadError) {
        auto finish = [business, answer, uploads](std::optional<cloud::CloudError> error) {
            // A stored record deletes what it replaced; a failed one puts the record back and
            // disposes of this try's uploads.
            if (!error)
                uploads->dropReplaced(*business);
            else
                uploads->undo(*business);
            // A success hands back the record; a failure hands back null with the error.
            answer(!error, error ? nullptr : business, std::move(error));
        };
        // Any failed upload stops the write, and the whole submission is undone.
        if (uploadError)
            return finish(std::move(uploadError));
        if (isEditing) {
            // An edit needs the listing's identifier. Without one, it fails as not found and its
            // uploads are undone.
            if (!business->documentID)
                return finish(cloud::CloudError::notFound(QStringLiteral("The listing has no identifier.")));
            const QString id = *business->documentID;
            return sendDocumentChanges(
                kBusinesses, id, business->dictionaryForEdit(), QStringLiteral("Update business SUCCESS "),
                [business, finish, id](std::optional<cloud::CloudError> error) {
                    if (error)
                        return finish(std::move(error));
                    // The service decides the status an owner's edit leaves: the record takes the one
                    // stored, so that what the person is told is what moderation will see.
                    getRecord<QRVBusiness>(kBusinesses, id, cloud::Source::Server,
                                           [business, finish](std::shared_ptr<QRVBusiness> stored) {
                                               // A failed reread leaves publishStatus empty, but
                                               // the submission still finishes as a success because
                                               // the changes were stored.
                                               business->publishStatus =
                                                   stored ? stored->publishStatus : std::nullopt;
                                               finish(std::nullopt);
                                           });
                });
        }
        writeNewDocument(kBusinesses, std::nullopt, business->dictionaryForCreate(),
                         QStringLiteral("Create business success "),
                         AddAnswer([business, finish](auto error, std::optional<QString> id) {
                             // A create stamps the new identifier and the device's UTC time on the
                             // record. A success that carries no identifier counts as an internal
                             // failure.
                             if (!error && id) {
                                 business->documentID = *id;
                                 business->createAt = QDateTime::currentDateTimeUtc();
                             }
                             finish(error ? std::move(error)
                                    : id  ? std::nullopt
                                          : std::optional(cloud::CloudError::internal()));
                         }));
    };
    // The kept pictures name the record's fields at once; the uploads as they arrive.
    for (const SubmissionUploads::Picture& picture : uploads->pictures) {
        if (!picture.uploaded)
            continue;
        (*business).*picture.path = picture.uploaded->path;
        (*business).*picture.url = picture.uploaded->url;
    }
    // With no new bytes, the record is written straight away using the kept uploads set above.
    if (toUpload.empty())
        return write(std::nullopt);

    // The counter holds the number of uploads before any of them starts, so the group hands over
    // only after every answer.
    uploads->pending = int(toUpload.size());
    uploads->notify = write;
    // i is both the index of the bytes and of uploads->pictures, which holds because the encoded
    // pictures were placed first.
    for (size_t i = 0; i < toUpload.size(); ++i) {
        uploadImage(toUpload[i], std::nullopt,
                    [uploads, business, i](bool success, auto storedPath, auto storedURL, auto error) {
                        // The record is the main thread's: the answer hops there before touching it.
                        QKDispatchQueue::qk_mainAsyncSafe([=] {
                            SubmissionUploads::Picture& picture = uploads->pictures[i];
                            // A success fills the picture's upload, with its key, path, URL and
                            // time, and sets the record's fields. Only the first failure's error
                            // is kept, and every answer leaves the group once.
                            if (success && storedPath && storedURL) {
                                picture.uploaded =
                                    QRVKeptUpload{uploads->pictureKeys[i], *storedPath, *storedURL,
                                                  platform::Clock::current().now()};
                                (*business).*picture.path = storedPath;
                                (*business).*picture.url = storedURL;
                            } else if (!uploads->error) {
                                // A failure that carries no error is counted as unavailable.
                                uploads->error = error.value_or(cloud::CloudError::unavailable());
                            }
                            uploads->leave();
                        });
                    });
    }
}

void QRVDataProviderManager::uploadImage(const QByteArray& data, const std::optional<QString>& fileName,
                                         UploadCompletion completion) {
    auto answer = [completion](bool success, std::optional<QString> path, std::optional<QUrl> url,
                               std::optional<cloud::CloudError> error) {
        if (error)
            platform::log(error->localizedDescription());
        if (completion)
            completion(success, std::move(path), std::move(url), std::move(error));
    };
    cloud::FileStore* store = shared().storageRef();
    if (!store)
        return QKDispatchQueue::qk_mainAsync(
            [answer] { answer(false, std::nullopt, std::nullopt, cloud::CloudError::unavailable()); });
    // Without a given name, the file is named with a fresh upper-case UUID without braces plus
    // ".jpg", placed in the business image folder.
    const QString name = fileName.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() +
                                           QStringLiteral(".jpg"));
    const QString path = kBusinessImageFolder + name;
    store->putData(data, path, [answer, path](auto error, auto metadata) {
        // The file store is looked up again in the answer, since the services may be gone by then.
        cloud::FileStore* files = shared().storageRef();
        if (error || !metadata || !files)
            return answer(false, std::nullopt, std::nullopt,
                          error.value_or(cloud::CloudError::unavailable()));
        // The upload is reported only once its download address is known. A missing address
        // answers false with the store's error, or not found for the path.
        files->downloadURL(path, [answer, path](auto urlError, auto url) {
            if (!url)
                return answer(false, std::nullopt, std::nullopt,
                              urlError.value_or(cloud::CloudError::notFound(path)));
            answer(true, path, url, std::nullopt);
        });
    });
}

void QRVDataProviderManager::deleteImage(const QString& path, std::function<void(bool)> completion) {
    // A failure is logged with the path; the completion is optional.
    auto answer = [completion, path](std::optional<cloud::CloudError> error) {
        if (error)
            platform::log(kFileStoreLogPrefix + QStringLiteral("Delete image failed ") + path +
                          QStringLiteral(": ") + error->localizedDescription());
        if (completion)
            completion(!error);
    };
    cloud::FileStore* store = shared().storageRef();
    if (!store)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(cloud::CloudError::unavailable()); });
    // The same answer handles the store's result, so a failed delete is logged there too.
    store->deleteFile(path, answer);
}

void QRVDataProviderManager::updateBusinessReviewInfos(const std::shared_ptr<QRVBusiness>& business,
                                                       BusinessCompletion completion) {
    const auto answer = orIgnore(std::move(completion));
    // A listing without an identifier cannot be updated, so it fails on the main thread.
    if (!business || !business->documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr); });
    // Writes only the review-summary fields onto the existing listing, and hands the same record
    // back on success.
    updateDocument(kBusinesses, *business->documentID, business->dictionaryForReviewInfos(),
                   QStringLiteral("Update business review infos success "),
                   [business, answer](bool success) { answer(success, success ? business : nullptr); });
}

// MARK: - Reviews

void QRVDataProviderManager::getReviews(const QRVBusiness* business, const QRVCloudRecordProtocol* after,
                                        int limit, ReviewListCompletion completion) {
    if (!business || !business->documentID) {
        return QKDispatchQueue::qk_mainAsync([completion] {
            if (completion)
                completion(false, std::nullopt);
        });
    }
    // Only the enabled reviews of this listing, newest first, read from the server.
    const cloud::Query query = cloud::Query(kReviews)
                                   .whereEqualTo(kBusinessID, *business->documentID)
                                   .whereEqualTo(kPublishStatus, qint64(QRVContentEnableStatus::enable))
                                   .orderBy(kCreateAt, Direction::Descending)
                                   .limit(limit);
    getRecords<QRVReview>(query, after, cloud::Source::Server, [completion](bool success, auto reviews) {
        if (success && reviews)
            platform::log(kDocumentDatabaseLogPrefix + QStringLiteral("Get Review List --> ") +
                          QString::number(reviews->size()));
        if (completion)
            completion(success, std::move(reviews));
    });
}

void QRVDataProviderManager::getMyReview(const QRVBusiness* business, const std::optional<QString>& userID,
                                         ReviewCompletion completion) {
    const auto answer = orIgnore(std::move(completion));
    if (!business || !business->documentID || !userID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr); });
    // Whatever its status: a person has one review per listing, and one moderation hid or holds back is
    // still theirs to see and change.
    const cloud::Query query = cloud::Query(kReviews)
                                   .whereEqualTo(kUserID, *userID)
                                   .whereEqualTo(kBusinessID, *business->documentID)
                                   .orderBy(kCreateAt, Direction::Descending)
                                   .limit(1);
    getRecords<QRVReview>(query, nullptr, cloud::Source::Server, [answer](bool success, auto reviews) {
        if (!success || !reviews)
            return answer(false, nullptr);
        // Having no review is a success with null, so the screen can offer to write one.
        answer(true, reviews->empty() ? nullptr : reviews->front());
    });
}

void QRVDataProviderManager::addReview(const std::shared_ptr<QRVReview>& review,
                                       ReviewCompletion completion) {
    addReview(review, ReviewWriteCompletion([completion](bool success, auto stored, auto) {
                  if (completion)
                      completion(success, std::move(stored));
              }));
}

void QRVDataProviderManager::addReview(const std::shared_ptr<QRVReview>& review,
                                       ReviewWriteCompletion completion) {
    const auto answer = orIgnore(std::move(completion));
    std::optional<Fields> map = review ? review->dictionaryForCreate() : std::nullopt;
    if (!map)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr, std::nullopt); });
    // The address comes from the listing and the author, so a person's review of a listing always
    // lands on the same document.
    writeNewDocument(kReviews, QRVReview::documentIDFor(*review->businessID, *review->userID),
                     std::move(*map), QStringLiteral("Create review success "),
                     AddAnswer([review, answer](auto error, std::optional<QString> id) {
                         if (error || !id)
                             return answer(false, nullptr, std::move(error));
                         // The review takes its new identifier and the device's UTC time, so the
                         // caller can show it without reading it back.
                         review->documentID = *id;
                         review->createAt = QDateTime::currentDateTimeUtc();
                         answer(true, review, std::nullopt);
                     }));
}

void QRVDataProviderManager::updateReview(const std::shared_ptr<QRVReview>& review,
                                          ReviewCompletion completion) {
    updateReview(review, ReviewWriteCompletion([completion](bool success, auto stored, auto) {
                     if (completion)
                         completion(success, std::move(stored));
                 }));
}

void QRVDataProviderManager::updateReview(const std::shared_ptr<QRVReview>& review,
                                          ReviewWriteCompletion completion) {
    const auto answer = orIgnore(std::move(completion));
    std::optional<Fields> map = review ? review->dictionaryForCreate() : std::nullopt;
    // An update also needs the stored identifier; without it, it fails on the main thread with no
    // error.
    if (!map || !review->documentID)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, nullptr, std::nullopt); });
    // The status is moderation's: an edit keeps the one stored.
    map->erase(kPublishStatus);
    sendDocumentChanges(kReviews, *review->documentID, std::move(*map),
                        QStringLiteral("Update review success "),
                        [review, answer](std::optional<cloud::CloudError> error) {
                            // A success hands back the same review; a failure hands back null with
                            // the store's error.
                            answer(!error, error ? nullptr : review, std::move(error));
                        });
}

bool QRVDataProviderManager::isPictureAddress(const std::optional<QUrl>& url) {
    // A missing or invalid URL is never taken as a picture address.
    if (!url || !url->isValid())
        return false;
    if (QRVCloudDataReader::isWebAddress(*url))
        return true;
    cloud::FileStore* files = shared().storageRef();
    // Beyond web addresses, only the file store's own download addresses pass. With no store, only
    // the web test applies.
    return files && files->isDownloadURL(*url);
}

void QRVDataProviderManager::getNotifications(
    const QRVCloudRecordProtocol* lastItem, int limit,
    std::function<void(bool, std::optional<std::vector<std::shared_ptr<QRVNotification>>>)> completion) {
    // Public items only, newest publishAt first. A lastItem taken from a read document continues
    // the list after it.
    const cloud::Query query = withPublicContentFilters(cloud::Query(kNotifications))
                                   .orderBy(QStringLiteral("publishAt"), cloud::Query::Direction::Descending)
                                   .limit(limit);
    getRecords<QRVNotification>(query, lastItem, cloud::Source::Default, std::move(completion));
}
