#include "Managers/QRVDataProviderManager.h"

#include "Data/QRVQuestion.h"
#include "Managers/QRVCloudRecordProtocol.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVPromotionAd.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Foundation/Log.h"
#include "QKKit/Foundation/QKDispatchQueue.h"

#include <algorithm>

namespace cloud = platform::cloud;

namespace {

const QString kAccountDeleteRequest = QStringLiteral("AccountDeleteRequest");
const QString kUserID = QStringLiteral("userID");
const QString kDate = QStringLiteral("date");
const QString kPromotionAds = QStringLiteral("PromotionAds");
const QString kQuestionComments = QStringLiteral("QuestionComments");
const QString kNotConfigured = QStringLiteral("The cloud services are not configured.");

} // namespace

QRVDataProviderManager& QRVDataProviderManager::shared() {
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
    return query.whereEqualTo(QStringLiteral("publishStatus"), 1)
        .whereEqualTo(QStringLiteral("isiOS"), true)
        .whereLessThanOrEqualTo(QStringLiteral("publishAt"), cloud::Timestamp::now());
}

void QRVDataProviderManager::getDocuments(const cloud::Query& query, const QRVCloudRecordProtocol* cursor,
                                          cloud::Source source, DocumentsCompletion completion) {
    auto answer = [completion](std::optional<cloud::CloudError> error,
                               std::optional<std::vector<cloud::DocumentSnapshot>> documents) {
        if (error)
            platform::log(error->localizedDescription());
        if (!completion)
            return;
        if (error || !documents)
            return completion(false, std::nullopt);
        completion(true, std::move(documents));
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(cloud::CloudError::unavailable(), {}); });
    cloud::Query read = query;
    if (cursor && cursor->documentSnapshot)
        read = read.startAfter(*cursor->documentSnapshot);
    store->getDocuments(read, source, [answer](auto error, auto documents) {
        answer(std::move(error), std::move(documents));
    });
}

void QRVDataProviderManager::addDocument(const QString& collection, Fields data, const QString& successWords,
                                         AddCompletion completion) {
    auto answer = [completion](bool success, std::optional<QString> id) {
        if (completion)
            completion(success, std::move(id));
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!store) {
        platform::log(kNotConfigured);
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false, std::nullopt); });
    }
    // The address comes back at once; the answer, later, reads it from here.
    auto kept = std::make_shared<std::optional<cloud::DocumentReference>>();
    *kept = store->addDocument(collection, std::move(data), [answer, kept, successWords](auto error) {
        if (error) {
            platform::log(error->localizedDescription());
            return answer(false, std::nullopt);
        }
        if (!*kept || (*kept)->id.isEmpty())
            return answer(false, std::nullopt);
        platform::log(kDocumentDatabaseLogPrefix + successWords + (*kept)->id);
        answer(true, (*kept)->id);
    });
}

void QRVDataProviderManager::requestAccountDeletion(std::function<void(bool)> completion) {
    auto answer = [completion](bool success) {
        if (completion)
            completion(success);
    };
    const auto user = QRVUser::currentUser();
    const auto account = user ? user->firUser.lock() : nullptr;
    if (!account)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(false); });
    addDocument(kAccountDeleteRequest, {{kUserID, account->uid()}, {kDate, cloud::Value::serverTimestamp()}},
                QStringLiteral("Request success "), [answer](bool success, auto) { answer(success); });
}

void QRVDataProviderManager::addQuestionComment(
    const std::shared_ptr<QRVComment>& comment,
    std::function<void(bool, std::shared_ptr<QRVComment>)> completion) {
    auto answer = [completion](std::shared_ptr<QRVComment> stored) {
        const bool success = stored != nullptr;
        if (completion)
            completion(success, std::move(stored));
    };
    std::optional<Fields> data = comment ? comment->dictionaryForCreate() : std::nullopt;
    if (!data)
        return QKDispatchQueue::qk_mainAsync([answer] { answer(nullptr); });
    addDocument(kQuestionComments, std::move(*data), QStringLiteral("Create comment success "),
                [answer, comment](bool success, std::optional<QString> id) {
                    if (!success || !id)
                        return answer(nullptr);
                    comment->documentID = std::move(id);
                    comment->createAt = QDateTime::currentDateTime();
                    answer(comment);
                });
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
    getRecords<QRVPromotionAd>(query, after, cloud::Source::Default,
                               [completion](bool success, auto promotions) {
                                   if (!completion)
                                       return;
                                   if (!success || !promotions)
                                       return completion(false, std::nullopt);
                                   std::stable_sort(promotions->begin(), promotions->end(),
                                                    [](const auto& a, const auto& b) {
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
        const bool success = promotion != nullptr;
        completion(success, std::move(promotion));
    };
    cloud::DocumentStore* store = shared().documentDatabaseRef();
    if (!documentID || !store) {
        if (documentID)
            platform::log(kNotConfigured);
        return QKDispatchQueue::qk_mainAsync([answer] { answer(nullptr); });
    }
    store->getDocument(
        kPromotionAds, *documentID, cloud::Source::Default,
        [answer](std::optional<cloud::CloudError> error, std::optional<cloud::DocumentSnapshot> document) {
            if (error)
                platform::log(error->localizedDescription());
            // A link to a promotion that was deleted leads nowhere.
            if (error || !document || !document->exists())
                return answer(nullptr);
            answer(std::make_shared<QRVPromotionAd>(*document));
        });
}
