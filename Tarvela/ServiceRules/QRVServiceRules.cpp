#include "ServiceRules/QRVServiceRules.h"

#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/Foundation/Log.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QRegularExpression>

#include <algorithm>

using platform::cloud::CloudError;
using platform::cloud::DocumentFile;
using platform::cloud::DocumentSnapshot;
using platform::cloud::Fields;
using platform::cloud::Query;
using platform::cloud::Timestamp;
using platform::cloud::Value;

namespace {

const QString kQuestionComments = QStringLiteral("QuestionComments");
const QString kNotifications = QStringLiteral("Notifications");
const QString kPromotionAds = QStringLiteral("PromotionAds");
const QString kOffers = QStringLiteral("Offers");
const QString kBusinesses = QStringLiteral("Businesses");
const QString kReviews = QStringLiteral("Reviews");
const QString kUserFeedbacks = QStringLiteral("UserFeedbacks");
const QString kAccountDeleteRequest = QStringLiteral("AccountDeleteRequest");

const QString kUserID = QStringLiteral("userID");
const QString kUser = QStringLiteral("user");
const QString kPublishStatus = QStringLiteral("publishStatus");
const QString kCreateAt = QStringLiteral("createAt");
const QString kPublishAt = QStringLiteral("publishAt");
const QString kUpdateAt = QStringLiteral("updateAt");

constexpr qint64 kStatusEnable = 1;
constexpr qint64 kStatusWaitingForReview = 11;
constexpr qint64 kPromoteNormal = 1;
constexpr int kMaxCommentCharacters = QRVServiceRules::kMaxCommentCharacters;

const QString kReviewCount = QStringLiteral("reviewCount");
const QString kReviewTotalScore = QStringLiteral("reviewTotalScore");
const QString kReviewAvg = QStringLiteral("reviewAvg");
const QString kRankScore = QStringLiteral("rankScore");

// Notifications, promotions and offers that everyone may read once the team has published them.
bool isPublishedContent(const QString& collection) {
    return collection == kNotifications || collection == kPromotionAds || collection == kOffers;
}

// Status 1 and a publish time that has come.
bool isPublishedNow(const Fields& fields) {
    auto status = fields.find(kPublishStatus);
    auto publishAt = fields.find(kPublishAt);
    if (status == fields.end() || status->second.integer() != kStatusEnable || publishAt == fields.end())
        return false;
    const std::optional<Timestamp> when = publishAt->second.timestamp();
    return when && *when <= Timestamp::now();
}

// A list read that can only return published content: status 1 and "publishAt" at most a time that has come.
bool readsOnlyPublished(const Query& query) {
    if (!query.hasEqualityFilter(kPublishStatus, Value(kStatusEnable)))
        return false;
    return std::any_of(query.filters().begin(), query.filters().end(), [](const Query::Filter& filter) {
        const bool upperBound =
            filter.op == Query::Operator::LessThan || filter.op == Query::Operator::LessThanOrEqual;
        const std::optional<Timestamp> bound = filter.value.timestamp();
        return filter.field == kPublishAt && upperBound && bound && *bound <= Timestamp::now();
    });
}

bool isStatistic(const QString& field) {
    return field == kReviewCount || field == kReviewTotalScore || field == kReviewAvg || field == kRankScore;
}

std::optional<QString> textField(const Fields& fields, const QString& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::nullopt : it->second.text();
}

std::optional<qint64> integerField(const Fields& fields, const QString& name) {
    auto it = fields.find(name);
    return it == fields.end() ? std::nullopt : it->second.integer();
}

// "userID" of the embedded "user" map.
std::optional<QString> userMapID(const Fields& fields) {
    auto it = fields.find(kUser);
    if (it == fields.end() || !it->second.map())
        return std::nullopt;
    return textField(*it->second.map(), kUserID);
}

bool isOwnedBy(const Fields& fields, const QString& callerID) {
    return !callerID.isEmpty() && textField(fields, kUserID) == callerID;
}

// The identity fields a write carries, where present, must all name the caller.
bool carriesOnlyCaller(const Fields& fields, const QString& callerID) {
    if (fields.count(kUserID) && textField(fields, kUserID) != callerID)
        return false;
    if (fields.count(kUser) && userMapID(fields) != callerID)
        return false;
    return true;
}

bool validRating(const Fields& fields) {
    const auto rating = integerField(fields, QStringLiteral("rating"));
    return rating && *rating >= 1 && *rating <= 5;
}

// A status the caller sends must be the one stored: only administrators change it.
bool keepsStatus(const Fields& changes, const Fields& stored) {
    auto it = changes.find(kPublishStatus);
    if (it == changes.end())
        return true;
    auto was = stored.find(kPublishStatus);
    return was != stored.end() && it->second == was->second;
}

void stampIfPresent(Fields& fields, const QString& name) {
    auto it = fields.find(name);
    if (it != fields.end())
        it->second = Value::serverTimestamp();
}

// A comment's text is text, and at most kMaxCommentCharacters characters (not UTF-16 units).
std::optional<CloudError> checkCommentContent(const Fields& fields) {
    auto it = fields.find(QStringLiteral("content"));
    if (it == fields.end())
        return std::nullopt;
    const std::optional<QString> content = it->second.text();
    if (!content)
        return CloudError::invalidArgument(QStringLiteral("A comment's content must be text."));
    if (content->toUcs4().size() > kMaxCommentCharacters)
        return CloudError::invalidArgument(
            QStringLiteral("A comment's content is limited to %1 characters.").arg(kMaxCommentCharacters));
    return std::nullopt;
}

const QRegularExpression& uploadPath() {
    // Anchored at the very end: "$" alone would also match before a trailing line feed.
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("(UserFeedbacks|BusinessProfileImages)/"
                       "[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\.jpg")));
    return pattern;
}

} // namespace

QRVServiceRules::QRVServiceRules(QStringList administratorIDs)
    : m_administratorIDs(std::move(administratorIDs)) {}

QStringList QRVServiceRules::administratorsOfService(const QString& serviceFolder) {
    const QString path = QDir(serviceFolder).filePath(QStringLiteral("administrators.json"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultAdministratorIDs();
    QStringList ids;
    for (const QJsonValue& entry :
         QJsonDocument::fromJson(file.readAll()).object().value("administratorIDs").toArray()) {
        if (entry.isString() && !entry.toString().isEmpty())
            ids.append(entry.toString());
    }
    // A broken file would otherwise leave the service without moderators.
    if (ids.isEmpty()) {
        platform::log(
            QStringLiteral("Service rules: %1 lists no administrator; using the default ones").arg(path));
        return defaultAdministratorIDs();
    }
    return ids;
}

QStringList QRVServiceRules::defaultAdministratorIDs() {
    return {QStringLiteral("Qe4TnRb7YcLw0KxVa9SjHm3UoFz5"), QStringLiteral("Xn6BvPq1WdKs8ZrTy2GhLc5JfMa0")};
}

bool QRVServiceRules::isAdministrator(const QString& callerID) const {
    return !callerID.isEmpty() && m_administratorIDs.contains(callerID, Qt::CaseSensitive);
}

std::optional<CloudError> QRVServiceRules::checkGet(const QString& callerID,
                                                    const DocumentSnapshot& stored) const {
    const QString& c = stored.collection();
    if (isAdministrator(callerID) || c == kQuestionComments)
        return std::nullopt;
    if (isPublishedContent(c)) {
        if (!stored.exists() || isPublishedNow(stored.data()))
            return std::nullopt;
        return CloudError::permissionDenied();
    }
    if (c == kBusinesses || c == kReviews) {
        if (!stored.exists() || integerField(stored.data(), kPublishStatus) == kStatusEnable ||
            isOwnedBy(stored.data(), callerID))
            return std::nullopt;
    }
    return CloudError::permissionDenied();
}

std::optional<CloudError> QRVServiceRules::checkQuery(const QString& callerID, const Query& query) const {
    const QString& c = query.collection();
    const bool published = query.hasEqualityFilter(kPublishStatus, Value(kStatusEnable));
    bool allowed = isAdministrator(callerID);
    if (c == kQuestionComments)
        allowed = allowed || query.hasEqualityFilter(QStringLiteral("questionID"));
    else if (isPublishedContent(c))
        allowed = allowed || readsOnlyPublished(query);
    else if (c == kBusinesses || c == kReviews)
        allowed = allowed || published ||
                  (!callerID.isEmpty() && query.hasEqualityFilter(kUserID, Value(callerID)));
    if (!allowed)
        return CloudError::permissionDenied();
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkAdd(const QString& callerID, const QString& collection,
                                                    Fields& fields) const {
    if (collection == kUserFeedbacks) {
        fields[kCreateAt] = Value::serverTimestamp();
        return std::nullopt;
    }
    const bool userCollection = collection == kQuestionComments || collection == kReviews ||
                                collection == kBusinesses || collection == kAccountDeleteRequest;
    if (!userCollection)
        return isAdministrator(callerID) ? std::nullopt : std::optional(CloudError::permissionDenied());
    if (callerID.isEmpty() || !carriesOnlyCaller(fields, callerID))
        return CloudError::permissionDenied();

    if (collection == kQuestionComments) {
        if (!fields.count(kUser) || !integerField(fields, QStringLiteral("questionID")))
            return CloudError::permissionDenied();
        if (auto error = checkCommentContent(fields))
            return error;
        // Pinning is moderation: an administrator's own rank stays, everyone else's comment starts unpinned.
        const QString pinIndex = QStringLiteral("pinIndex");
        if (!isAdministrator(callerID) || !integerField(fields, pinIndex))
            fields[pinIndex] = Value(0);
        fields[kCreateAt] = Value::serverTimestamp();
    } else if (collection == kReviews) {
        if (!fields.count(kUserID) || !fields.count(kUser) ||
            !textField(fields, QStringLiteral("businessID")) || !validRating(fields))
            return CloudError::permissionDenied();
        fields[kCreateAt] = Value::serverTimestamp();
        fields[kUpdateAt] = Value::serverTimestamp();
        fields[kPublishStatus] = Value(kStatusEnable);
    } else if (collection == kBusinesses) {
        if (!fields.count(kUserID))
            return CloudError::permissionDenied();
        fields[kCreateAt] = Value::serverTimestamp();
        fields[kUpdateAt] = Value::serverTimestamp();
        fields[kPublishStatus] = Value(kStatusWaitingForReview);
        fields[kReviewCount] = Value(0);
        fields[kReviewTotalScore] = Value(0);
        fields[kReviewAvg] = Value(0.0);
        fields[kRankScore] = Value(0.0);
        fields[QStringLiteral("isVerified")] = Value(false);
        fields[QStringLiteral("promoteStatus")] = Value(kPromoteNormal);
    } else { // AccountDeleteRequest
        if (!fields.count(kUserID))
            return CloudError::permissionDenied();
        fields[QStringLiteral("date")] = Value::serverTimestamp();
    }
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkAddedID(const QString& collection, const QString& id,
                                                        const Fields& fields) const {
    if (collection != kReviews)
        return std::nullopt;
    const auto businessID = textField(fields, QStringLiteral("businessID"));
    const auto userID = textField(fields, kUserID);
    if (!businessID || !userID || id != *businessID + QLatin1Char('_') + *userID)
        return CloudError::permissionDenied();
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::refreshReviewStatistics(const QString& businessID, Fields& changes,
                                                                   DocumentFile& file) const {
    std::vector<DocumentSnapshot> reviews;
    const Query published = Query(kReviews)
                                .whereEqualTo(QStringLiteral("businessID"), Value(businessID))
                                .whereEqualTo(kPublishStatus, Value(kStatusEnable));
    if (auto error = file.query(published, reviews))
        return error;
    qint64 count = 0, total = 0;
    for (const auto& review : reviews) {
        if (auto rating = integerField(review.data(), QStringLiteral("rating"))) {
            ++count;
            total += *rating;
        }
    }
    const double average = count ? double(total) / double(count) : 0.0;
    changes[kReviewCount] = Value(count);
    changes[kReviewTotalScore] = Value(total);
    changes[kReviewAvg] = Value(average);
    changes[kRankScore] = Value(std::min(double(count) / 50.0, 1.0) + average / 5.0);
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkUpdate(const QString& callerID,
                                                       const DocumentSnapshot& stored, Fields& changes,
                                                       DocumentFile& file) const {
    const bool administrator = isAdministrator(callerID);
    const QString& c = stored.collection();

    if (c == kBusinesses) {
        const bool touchesStatistics = std::any_of(
            changes.begin(), changes.end(), [](const auto& entry) { return isStatistic(entry.first); });
        const bool onlyStatistics = std::all_of(changes.begin(), changes.end(), [](const auto& entry) {
            return isStatistic(entry.first) || entry.first == kUpdateAt;
        });
        if (!administrator) {
            if (callerID.isEmpty())
                return CloudError::permissionDenied();
            if (!onlyStatistics) {
                if (!isOwnedBy(stored.data(), callerID) || !carriesOnlyCaller(changes, callerID) ||
                    !keepsStatus(changes, stored.data()))
                    return CloudError::permissionDenied();
                changes.erase(QStringLiteral("isVerified"));
                changes.erase(QStringLiteral("promoteStatus"));
                changes.erase(kCreateAt);
                // What the owner changed is checked again before it shows.
                changes[kPublishStatus] = Value(kStatusWaitingForReview);
            }
        }
        if (touchesStatistics) {
            if (auto error = refreshReviewStatistics(stored.id(), changes, file))
                return error;
        }
        stampIfPresent(changes, kUpdateAt);
        return std::nullopt;
    }

    if (c == kReviews) {
        if (!administrator) {
            const auto businessID = textField(changes, QStringLiteral("businessID"));
            if (!isOwnedBy(stored.data(), callerID) || !carriesOnlyCaller(changes, callerID) ||
                !keepsStatus(changes, stored.data()) ||
                (changes.count(QStringLiteral("businessID")) &&
                 businessID != textField(stored.data(), QStringLiteral("businessID"))))
                return CloudError::permissionDenied();
        }
        if (changes.count(QStringLiteral("rating")) && !validRating(changes))
            return CloudError::permissionDenied();
        stampIfPresent(changes, kCreateAt);
        stampIfPresent(changes, kUpdateAt);
        return std::nullopt;
    }

    return administrator ? std::nullopt : std::optional(CloudError::permissionDenied());
}

std::optional<CloudError> QRVServiceRules::checkDelete(const QString& callerID,
                                                       const DocumentSnapshot&) const {
    return isAdministrator(callerID) ? std::nullopt : std::optional(CloudError::permissionDenied());
}

namespace {

const QString kBusinessPictureFolder = QStringLiteral("BusinessProfileImages/");

// Whether the bytes are a JPEG picture of sane dimensions that decodes, and no larger than such a picture
// can be (so that nothing else travels inside it). The size is read from the header before anything is
// decoded; the whole picture is then decoded at an eighth of its size, which still reads every byte of it.
bool isSanePicture(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "jpeg");
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead() || reader.format() != "jpeg")
        return false;
    const QSize size = reader.size();
    if (size.isEmpty() || size.width() > QRVServiceRules::kMaxPictureSide ||
        size.height() > QRVServiceRules::kMaxPictureSide ||
        qint64(size.width()) * size.height() > QRVServiceRules::kMaxPicturePixels)
        return false;
    // Headers (profiles, EXIF) and, at most, more than any quality setting spends on a pixel.
    constexpr qint64 kHeaderAllowance = 256 * 1024;
    constexpr qint64 kBytesPerPixel = 8;
    if (bytes.size() > kHeaderAllowance + kBytesPerPixel * size.width() * size.height())
        return false;
    const QSize eighth((size.width() + 7) / 8, (size.height() + 7) / 8);
    reader.setScaledSize(eighth);
    return !reader.read().isNull();
}

} // namespace

std::optional<CloudError> QRVServiceRules::checkUpload(const QString& callerID, const QString& path,
                                                       const QByteArray& bytes, bool exists) const {
    if (!uploadPath().match(path).hasMatch())
        return fileRefused(path);
    if (path.startsWith(kBusinessPictureFolder) && callerID.isEmpty())
        return fileRefused(path);
    if (exists || bytes.isEmpty() || !isSanePicture(bytes))
        return fileRefused(path);
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkDownload(const QString& callerID, const QString& path) const {
    if (!uploadPath().match(path).hasMatch())
        return fileRefused(path);
    // A learner's feedback picture (often a screenshot) is for the team only.
    if (!path.startsWith(kBusinessPictureFolder) && !isAdministrator(callerID))
        return fileRefused(path);
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkFileDelete(const QString& callerID, const QString& path,
                                                           const std::optional<QString>& uploaderID) const {
    if (!uploadPath().match(path).hasMatch())
        return fileRefused(path);
    if (isAdministrator(callerID))
        return std::nullopt;
    const bool ownListingPicture =
        path.startsWith(kBusinessPictureFolder) && !callerID.isEmpty() && uploaderID == callerID;
    return ownListingPicture ? std::nullopt : std::optional(fileRefused(path));
}
