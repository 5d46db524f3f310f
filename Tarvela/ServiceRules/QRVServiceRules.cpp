#include "ServiceRules/QRVServiceRules.h"

#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentSnapshot.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/Query.h"
#include "Platform/Cloud/ServiceLimits.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/Cloud/User.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/WebAddress.h"
#include "Platform/Net/JpegLayout.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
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
using platform::cloud::WriteContext;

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
const QString kDisplayName = QStringLiteral("displayName");
const QString kAvatarURL = QStringLiteral("avatarURL");
const QString kBusinessID = QStringLiteral("businessID");
const QString kPublishStatus = QStringLiteral("publishStatus");
const QString kCreateAt = QStringLiteral("createAt");
const QString kPublishAt = QStringLiteral("publishAt");
const QString kUpdateAt = QStringLiteral("updateAt");

constexpr qint64 kStatusEnable = 1;
constexpr qint64 kStatusDisable = 2;
constexpr qint64 kStatusWaitingForReview = 11;
constexpr qint64 kPromoteNormal = 1;
// An account's display name is capped at this many characters by the account service too.
constexpr int kMaxDisplayNameCharacters = QRVTextLimits::kName.characters;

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

// The stored fields with the changes over them: the document an update leaves.
Fields mergedWith(const Fields& stored, const Fields& changes) {
    Fields merged = stored;
    for (const auto& [name, value] : changes)
        merged[name] = value;
    return merged;
}

CloudError refused(const QString& reason) {
    return CloudError(CloudError::Code::PermissionDenied, reason);
}

// MARK: - Shapes

// What a field of a user-written collection holds. Texts are counted in characters (not UTF-16 units) and in
// lines, so that what a reader's screen lays out stays small.
struct FieldShape {
    enum class Kind { Text, Integer, Number, Boolean, Time, Author };
    Kind kind;
    int maxCharacters = 0;
    int maxLines = 1;
};

struct Shape {
    std::map<QString, FieldShape> fields;
    // Further keys the record takes as they come (a feedback's attributes), each a short one-line text, a
    // number or a truth value.
    int attributes = 0;
};
constexpr int kMaxAttributeNameCharacters = 40;
constexpr int kMaxAttributeCharacters = 200;

FieldShape text(int maxCharacters, int maxLines = 1) {
    return {FieldShape::Kind::Text, maxCharacters, maxLines};
}
const FieldShape kInteger{FieldShape::Kind::Integer};
const FieldShape kNumber{FieldShape::Kind::Number};
const FieldShape kBoolean{FieldShape::Kind::Boolean};
const FieldShape kTime{FieldShape::Kind::Time};
const FieldShape kAuthor{FieldShape::Kind::Author};
// Identifiers of accounts and documents, addresses and store paths.
const FieldShape kIdentifier = text(1500);
const FieldShape kAddress = text(2048);
// A person's words meant for others to read: a comment, a review, a listing's introduction.
const FieldShape kProse = text(QRVTextLimits::kProse.characters, QRVTextLimits::kProse.lines);
const FieldShape kName = text(kMaxDisplayNameCharacters);
const FieldShape kDeviceFact = text(100);
const FieldShape kEmail = text(QRVTextLimits::kEmail.characters);

// The keys each collection a user writes takes, from its records and the app's own writers.
const std::map<QString, Shape>& shapes() {
    static const std::map<QString, Shape> all = {
        {kQuestionComments,
         {{{QStringLiteral("questionID"), kInteger},
           {QStringLiteral("pinIndex"), kInteger},
           {QStringLiteral("content"), kProse},
           {kUser, kAuthor},
           {kCreateAt, kTime}}}},
        {kReviews,
         {{{kCreateAt, kTime},
           {kUpdateAt, kTime},
           {kUser, kAuthor},
           {kUserID, kIdentifier},
           {kBusinessID, kIdentifier},
           {QStringLiteral("content"), kProse},
           {QStringLiteral("rating"), kInteger},
           {kPublishStatus, kInteger}}}},
        {kBusinesses,
         {{{kCreateAt, kTime},
           {kUpdateAt, kTime},
           {kUser, kAuthor},
           {kUserID, kIdentifier},
           {QStringLiteral("type"), kInteger},
           {QStringLiteral("name"), kName},
           {QStringLiteral("nameU"), kName},
           {QStringLiteral("instruction"), kProse},
           {QStringLiteral("avatarPath"), kIdentifier},
           {kAvatarURL, kAddress},
           {QStringLiteral("certificatePath"), kIdentifier},
           {QStringLiteral("certificateURL"), kAddress},
           {QStringLiteral("phone"), text(QRVTextLimits::kPhone.characters)},
           {QStringLiteral("email"), kEmail},
           {QStringLiteral("website"), kAddress},
           {QStringLiteral("address"), text(QRVTextLimits::kStreetAddress.characters)},
           {QStringLiteral("provinceID"), kInteger},
           {QStringLiteral("provinceName"), kName},
           {QStringLiteral("districtID"), kInteger},
           {QStringLiteral("districtName"), kName},
           {QStringLiteral("wardID"), kInteger},
           {QStringLiteral("wardName"), kName},
           {kReviewCount, kInteger},
           {kReviewTotalScore, kInteger},
           {kReviewAvg, kNumber},
           {kRankScore, kNumber},
           {QStringLiteral("isVerified"), kBoolean},
           {kPublishStatus, kInteger},
           {QStringLiteral("promoteStatus"), kInteger}}}},
        // The app's attributes (the licence class) and a caller's own go in beside the device's facts.
        {kUserFeedbacks,
         {{{QStringLiteral("invocationType"), kDeviceFact},
           {QStringLiteral("reportType"), kDeviceFact},
           {QStringLiteral("systemName"), kDeviceFact},
           {QStringLiteral("systemVersion"), kDeviceFact},
           {QStringLiteral("screenSize"), kDeviceFact},
           {QStringLiteral("deviceModel"), kDeviceFact},
           {QStringLiteral("appVersion"), kDeviceFact},
           {QStringLiteral("licenseType"), kDeviceFact},
           {QStringLiteral("content"),
            text(QRVTextLimits::kFeedback.characters, QRVTextLimits::kFeedback.lines)},
           {QStringLiteral("email"), kEmail},
           {QStringLiteral("imagePath"), kIdentifier},
           {QStringLiteral("imageURL"), kAddress},
           {kCreateAt, kTime}},
          10}},
        {kAccountDeleteRequest, {{{kUserID, kIdentifier}, {QStringLiteral("date"), kTime}}}},
    };
    return all;
}

// The fields of each collection that hold a picture of the file store, by path or by address.
const std::map<QString, QStringList>& pictureFields() {
    static const std::map<QString, QStringList> all = {
        {kUserFeedbacks, {QStringLiteral("imagePath"), QStringLiteral("imageURL")}},
        {kBusinesses,
         {QStringLiteral("avatarPath"), kAvatarURL, QStringLiteral("certificatePath"),
          QStringLiteral("certificateURL")}},
        {kNotifications, {QStringLiteral("imageURL")}},
        {kPromotionAds, {QStringLiteral("bannerURL")}},
        {kOffers, {QStringLiteral("bannerURL")}},
    };
    return all;
}

bool isUserCollection(const QString& collection) {
    return shapes().count(collection) > 0;
}

std::optional<CloudError> checkShape(const QString& collection, const Fields& fields) {
    const auto shape = shapes().find(collection);
    if (shape == shapes().end())
        return std::nullopt;
    int attributes = 0;
    const FieldShape attribute = text(kMaxAttributeCharacters);
    for (const auto& [name, value] : fields) {
        const auto field = shape->second.fields.find(name);
        const bool isAttribute = field == shape->second.fields.end();
        if (isAttribute && (++attributes > shape->second.attributes ||
                            name.toUcs4().size() > kMaxAttributeNameCharacters || value.map()))
            return CloudError::invalidField(
                name, QStringLiteral("%1 does not take the field \"%2\".").arg(collection, name));
        if (isAttribute && value.type() != Value::Type::Text) {
            const Value::Type t = value.type();
            if (t == Value::Type::Integer || t == Value::Type::Double || t == Value::Type::Boolean)
                continue;
            return CloudError::invalidField(
                name, QStringLiteral("The field \"%1\" of %2 has the wrong type.").arg(name, collection));
        }
        const FieldShape& f = isAttribute ? attribute : field->second;
        const Value::Type type = value.type();
        bool fits = false;
        switch (f.kind) {
        case FieldShape::Kind::Text:
            fits = type == Value::Type::Text;
            break;
        case FieldShape::Kind::Integer:
            fits = type == Value::Type::Integer;
            break;
        case FieldShape::Kind::Number:
            fits = type == Value::Type::Integer || type == Value::Type::Double;
            break;
        case FieldShape::Kind::Boolean:
            fits = type == Value::Type::Boolean;
            break;
        case FieldShape::Kind::Time:
            fits = type == Value::Type::Timestamp || type == Value::Type::ServerTimestamp;
            break;
        case FieldShape::Kind::Author:
            fits = value.map() != nullptr; // the service writes the author map itself
            break;
        }
        if (!fits)
            return CloudError::invalidField(
                name, QStringLiteral("The field \"%1\" of %2 has the wrong type.").arg(name, collection));
        if (f.kind != FieldShape::Kind::Text)
            continue;
        const QString content = *value.text();
        if (QRVTextLimits::characterCount(content) > f.maxCharacters)
            return CloudError::invalidField(
                name, QStringLiteral("The field \"%1\" of %2 is limited to %3 characters.")
                          .arg(name, collection)
                          .arg(f.maxCharacters));
        if (QRVTextLimits::lineCount(content) > f.maxLines)
            return CloudError::invalidField(
                name, f.maxLines == 1
                          ? QStringLiteral("The field \"%1\" of %2 is one line.").arg(name, collection)
                          : QStringLiteral("The field \"%1\" of %2 is limited to %3 lines.")
                                .arg(name, collection)
                                .arg(f.maxLines));
    }
    return std::nullopt;
}

// MARK: - Authors and addresses

// The author map as the account service knows the account: its identifier, its name (cut to the length at a
// character's end) and its own photo address. What the client sent in its place is not kept. A name kept
// from before names were checked as they are now (blank, or with a hidden character, judged on what the cut
// keeps) is left out: every reader would be shown it.
std::optional<Fields> authorMap(const platform::cloud::User* account) {
    using platform::cloud::ServiceLimits;
    if (!account)
        return std::nullopt;
    Fields map{{kUserID, account->uid()}};
    if (account->displayName()) {
        const QString name =
            ServiceLimits::cutDisplayName(*account->displayName(), kMaxDisplayNameCharacters);
        if (!ServiceLimits::displayNameFault(name))
            map.emplace(kDisplayName, name);
    }
    if (account->photoURL() && account->photoURL()->isValid())
        map.emplace(kAvatarURL, account->photoURL()->toString(QUrl::FullyEncoded));
    return map;
}

const QRegularExpression& storedPicture(const QString& folder) {
    static const QRegularExpression feedback(QRegularExpression::anchoredPattern(
        QStringLiteral("UserFeedbacks/[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                       "[0-9A-Fa-f]{12}\\.jpg")));
    static const QRegularExpression listing(QRegularExpression::anchoredPattern(
        QStringLiteral("BusinessProfileImages/[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-"
                       "[0-9A-Fa-f]{12}\\.jpg")));
    return folder == kUserFeedbacks ? feedback : listing;
}

// A picture of the document: its path a picture of the folder, and its address this store's address of that
// path. Either may be missing; an empty address is none.
std::optional<CloudError> checkPicture(const Fields& document, const QString& pathField,
                                       const QString& urlField, const QString& folder,
                                       const WriteContext& context) {
    const auto path = textField(document, pathField);
    const auto url = textField(document, urlField);
    if (path && !storedPicture(folder).match(*path).hasMatch())
        return CloudError::invalidField(
            pathField, QStringLiteral("\"%1\" names no picture of this store.").arg(pathField));
    if (!url || url->isEmpty())
        return std::nullopt;
    const std::optional<QString> named =
        context.pathOf ? context.pathOf(QUrl(*url, QUrl::StrictMode)) : std::nullopt;
    if (!named || !storedPicture(folder).match(*named).hasMatch() || (path && *named != *path))
        return CloudError::invalidField(
            urlField,
            QStringLiteral("\"%1\" must be this store's address of the document's picture.").arg(urlField));
    return std::nullopt;
}

// The addresses a listing stores: its web page, and its two pictures in this store. On an edit (stored
// given), only those it changes: an address kept as it was stored never bars the owner's edit.
std::optional<CloudError> checkListingAddresses(const Fields& document, const WriteContext& context,
                                                const Fields* stored = nullptr) {
    auto changed = [&](const QString& key) {
        const auto now = document.find(key);
        if (now == document.end())
            return false;
        const auto before = stored ? stored->find(key) : Fields::const_iterator();
        return !stored || before == stored->end() || !(before->second == now->second);
    };
    const QString website = QStringLiteral("website");
    // Empty is no page; anything else opens as the web page it names.
    if (const auto page = textField(document, website);
        changed(website) && page && !page->trimmed().isEmpty() && !platform::webAddressOfTypedText(*page))
        return CloudError::invalidField(website,
                                        QStringLiteral("\"website\" must be a web address (http or https)."));
    if (changed(QStringLiteral("avatarPath")) || changed(kAvatarURL)) {
        if (auto error =
                checkPicture(document, QStringLiteral("avatarPath"), kAvatarURL, kBusinesses, context))
            return error;
    }
    if (changed(QStringLiteral("certificatePath")) || changed(QStringLiteral("certificateURL")))
        return checkPicture(document, QStringLiteral("certificatePath"), QStringLiteral("certificateURL"),
                            kBusinesses, context);
    return std::nullopt;
}

// A review is written only for a listing that is published and that the reviewer does not own.
std::optional<CloudError> checkReviewedListing(const QString& callerID, const Fields& review,
                                               DocumentFile& file) {
    const auto businessID = textField(review, kBusinessID);
    if (!businessID || businessID->isEmpty())
        return refused(QStringLiteral("A review names its listing."));
    DocumentSnapshot listing;
    if (auto error = file.get(kBusinesses, *businessID, listing))
        return error;
    if (!listing.exists() || integerField(listing.data(), kPublishStatus) != kStatusEnable)
        return refused(QStringLiteral("Only a published listing takes reviews."));
    if (isOwnedBy(listing.data(), callerID))
        return refused(QStringLiteral("A listing's owner does not review it."));
    return std::nullopt;
}

// The four statistics of a listing, counted from its published reviews.
std::optional<CloudError> countReviews(const QString& businessID, Fields& statistics, DocumentFile& file) {
    std::vector<DocumentSnapshot> reviews;
    const Query published = Query(kReviews)
                                .whereEqualTo(kBusinessID, Value(businessID))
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
    statistics[kReviewCount] = Value(count);
    statistics[kReviewTotalScore] = Value(total);
    statistics[kReviewAvg] = Value(average);
    statistics[kRankScore] = Value(std::min(double(count) / 50.0, 1.0) + average / 5.0);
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

bool QRVServiceRules::isBudgeted(const QString& callerID) const {
    return !isAdministrator(callerID);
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

// The shape is checked on what would be stored, once the service has set the fields it owns: what a client
// sent in their place does not count.
std::optional<CloudError> QRVServiceRules::checkAdd(const QString& callerID, const QString& collection,
                                                    Fields& fields, WriteContext& context) const {
    if (auto error = checkAddedFields(callerID, collection, fields, context))
        return error;
    return checkShape(collection, fields);
}

std::optional<CloudError> QRVServiceRules::checkUpdate(const QString& callerID,
                                                       const DocumentSnapshot& stored, Fields& changes,
                                                       WriteContext& context) const {
    if (auto error = checkChangedFields(callerID, stored, changes, context))
        return error;
    return checkShape(stored.collection(), changes);
}

std::optional<CloudError> QRVServiceRules::checkAddedFields(const QString& callerID,
                                                            const QString& collection, Fields& fields,
                                                            WriteContext& context) const {
    if (collection == kUserFeedbacks) {
        if (auto error = checkPicture(fields, QStringLiteral("imagePath"), QStringLiteral("imageURL"),
                                      kUserFeedbacks, context))
            return error;
        // The picture's address is the store's own, whatever the client sent.
        if (const auto path = textField(fields, QStringLiteral("imagePath")); path && context.downloadURL)
            fields[QStringLiteral("imageURL")] = context.downloadURL(*path).toString(QUrl::FullyEncoded);
        fields[kCreateAt] = Value::serverTimestamp();
        return std::nullopt;
    }
    if (!isUserCollection(collection))
        return isAdministrator(callerID) ? std::nullopt : std::optional(CloudError::permissionDenied());
    if (callerID.isEmpty() || !carriesOnlyCaller(fields, callerID))
        return CloudError::permissionDenied();

    const std::optional<Fields> author = authorMap(context.account);
    if (collection == kQuestionComments) {
        if (!fields.count(kUser) || !integerField(fields, QStringLiteral("questionID")) || !author)
            return CloudError::permissionDenied();
        // Pinning is moderation: an administrator's own rank stays, everyone else's comment starts unpinned.
        const QString pinIndex = QStringLiteral("pinIndex");
        if (!isAdministrator(callerID) || !integerField(fields, pinIndex))
            fields[pinIndex] = Value(0);
        fields[kUser] = *author;
        fields[kCreateAt] = Value::serverTimestamp();
    } else if (collection == kReviews) {
        if (!fields.count(kUserID) || !fields.count(kUser) || !textField(fields, kBusinessID) ||
            !validRating(fields) || !author)
            return CloudError::permissionDenied();
        if (auto error = checkReviewedListing(callerID, fields, context.file))
            return error;
        fields[kUser] = *author;
        fields[kCreateAt] = Value::serverTimestamp();
        fields[kUpdateAt] = Value::serverTimestamp();
        fields[kPublishStatus] = Value(kStatusEnable);
    } else if (collection == kBusinesses) {
        if (!fields.count(kUserID) || !author)
            return CloudError::permissionDenied();
        if (auto error = checkListingAddresses(fields, context))
            return error;
        fields[kUser] = *author;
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
    if (collection == kBusinesses) {
        // The identifier the store generates for an add, as the app adds a listing: a review's identifier,
        // "<listing>_<account>", then always stays within the identifier cap.
        static const QRegularExpression generated(QRegularExpression::anchoredPattern(
            QStringLiteral("[A-Za-z0-9]{%1}").arg(platform::cloud::DocumentStore::kGeneratedIDLength)));
        return generated.match(id).hasMatch() ? std::nullopt
                                              : std::optional<CloudError>(CloudError::permissionDenied());
    }
    if (collection != kReviews)
        return std::nullopt;
    const auto businessID = textField(fields, kBusinessID);
    const auto userID = textField(fields, kUserID);
    if (!businessID || !userID || id != *businessID + QLatin1Char('_') + *userID)
        return CloudError::permissionDenied();
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkChangedFields(const QString& callerID,
                                                              const DocumentSnapshot& stored, Fields& changes,
                                                              WriteContext& context) const {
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
            if (onlyStatistics) {
                // Anyone may have the figures counted again; that moves nothing else, the time of the
                // listing's last change (the directory's second order) least of all.
                changes.erase(kUpdateAt);
            } else {
                if (!isOwnedBy(stored.data(), callerID) || !carriesOnlyCaller(changes, callerID) ||
                    !keepsStatus(changes, stored.data()))
                    return CloudError::permissionDenied();
                changes.erase(QStringLiteral("isVerified"));
                changes.erase(QStringLiteral("promoteStatus"));
                changes.erase(kCreateAt);
                if (changes.count(kUser)) {
                    const std::optional<Fields> author = authorMap(context.account);
                    if (!author)
                        return CloudError::permissionDenied();
                    changes[kUser] = *author;
                }
                // What the owner changed is checked again before it shows: a rejected listing edited is
                // the road the rejection asks for, so moderation sees it again. Only a listing moderation
                // disabled stays as it is.
                if (integerField(stored.data(), kPublishStatus) == kStatusDisable)
                    changes.erase(kPublishStatus);
                else
                    changes[kPublishStatus] = Value(kStatusWaitingForReview);
            }
        }
        if (auto error = checkListingAddresses(mergedWith(stored.data(), changes), context, &stored.data()))
            return error;
        if (touchesStatistics) {
            if (auto error = countReviews(stored.id(), changes, context.file))
                return error;
        }
        stampIfPresent(changes, kUpdateAt);
        return std::nullopt;
    }

    if (c == kReviews) {
        if (!administrator) {
            const auto businessID = textField(changes, kBusinessID);
            if (!isOwnedBy(stored.data(), callerID) || !carriesOnlyCaller(changes, callerID) ||
                !keepsStatus(changes, stored.data()) ||
                (changes.count(kBusinessID) && businessID != textField(stored.data(), kBusinessID)))
                return CloudError::permissionDenied();
            if (auto error = checkReviewedListing(callerID, stored.data(), context.file))
                return error;
            if (changes.count(kUser)) {
                const std::optional<Fields> author = authorMap(context.account);
                if (!author)
                    return CloudError::permissionDenied();
                changes[kUser] = *author;
            }
        }
        if (changes.count(QStringLiteral("rating")) && !validRating(changes))
            return CloudError::permissionDenied();
        stampIfPresent(changes, kCreateAt);
        stampIfPresent(changes, kUpdateAt);
        return std::nullopt;
    }

    return administrator ? std::nullopt : std::optional(CloudError::permissionDenied());
}

std::optional<CloudError> QRVServiceRules::afterWrite(const std::optional<DocumentSnapshot>& before,
                                                      const DocumentSnapshot& after,
                                                      DocumentFile& file) const {
    if (after.collection() != kReviews)
        return std::nullopt;
    // A review's every write counts its listing again in the same transaction (both listings, should an
    // administrator move it), so a review the person was told was stored always counts.
    QStringList listings;
    for (const Fields* review :
         {before && before->exists() ? &before->data() : nullptr, after.exists() ? &after.data() : nullptr}) {
        const auto businessID = review ? textField(*review, kBusinessID) : std::nullopt;
        if (businessID && !businessID->isEmpty() && !listings.contains(*businessID))
            listings.append(*businessID);
    }
    for (const QString& businessID : listings) {
        DocumentSnapshot listing;
        if (auto error = file.get(kBusinesses, businessID, listing))
            return error;
        if (!listing.exists())
            continue;
        Fields statistics;
        if (auto error = countReviews(businessID, statistics, file))
            return error;
        if (auto error = file.update(kBusinesses, businessID, std::move(statistics)))
            return error;
    }
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkDelete(const QString& callerID,
                                                       const DocumentSnapshot&) const {
    return isAdministrator(callerID) ? std::nullopt : std::optional(CloudError::permissionDenied());
}

namespace {

const QString kBusinessPictureFolder = QStringLiteral("BusinessProfileImages/");

// The service's own encoding of a picture as the app's encoder writes it: a sequential JPEG of a few scans
// and segments with nothing behind it (its segments are walked before anything is decoded), of sane
// dimensions, no larger than such a picture can be, that decodes. The format is the one the reader finds in
// the bytes, never the one the name gives. None when the bytes are no such picture. Only the decoded pixels
// are encoded again, so nothing else the bytes carried (application segments, text in place of coded data) is
// kept.
std::optional<QByteArray> ownEncoding(const QByteArray& bytes) {
    const auto layout = platform::net::JpegLayout::read(bytes, QRVServiceRules::kMaxPictureScans,
                                                        QRVServiceRules::kMaxPictureSegments);
    if (!layout.wellFormed || !layout.sequential || layout.end != bytes.size())
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    if (reader.format() != "jpeg" || !reader.canRead())
        return std::nullopt;
    const QSize size = reader.size();
    if (size.isEmpty() || size != layout.size || size.width() > QRVServiceRules::kMaxPictureSide ||
        size.height() > QRVServiceRules::kMaxPictureSide ||
        qint64(size.width()) * size.height() > QRVServiceRules::kMaxPicturePixels)
        return std::nullopt;
    // Headers (profiles, EXIF) and, at most, more than any quality setting spends on a pixel.
    constexpr qint64 kHeaderAllowance = 256 * 1024;
    constexpr qint64 kBytesPerPixel = 8;
    if (bytes.size() > kHeaderAllowance + kBytesPerPixel * size.width() * size.height())
        return std::nullopt;
    const QImage decoded = reader.read();
    if (decoded.isNull())
        return std::nullopt;
    // The pixels alone: a picture made over the decoded one's memory has none of its texts or colour profile.
    const QImage pixels(decoded.constBits(), decoded.width(), decoded.height(), decoded.bytesPerLine(),
                        decoded.format());
    // The first quality that costs no more bytes than were sent (else the lowest), as the app's encoder
    // steps down to fit.
    QByteArray encoded;
    for (int quality = 90; quality >= 10; quality -= 10) {
        encoded.clear();
        QBuffer out(&encoded);
        out.open(QIODevice::WriteOnly);
        QImageWriter writer(&out, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(pixels))
            return std::nullopt;
        if (encoded.size() <= bytes.size())
            break;
    }
    return encoded;
}

} // namespace

std::optional<CloudError> QRVServiceRules::checkUpload(const QString& callerID, const QString& path,
                                                       const QByteArray& bytes, bool exists) const {
    if (!uploadPath().match(path).hasMatch())
        return fileRefused(path);
    if (path.startsWith(kBusinessPictureFolder) && callerID.isEmpty())
        return fileRefused(path);
    if (exists || bytes.isEmpty())
        return fileRefused(path);
    return std::nullopt;
}

std::optional<CloudError> QRVServiceRules::checkUploadedBytes(const QString& path, QByteArray& bytes) const {
    std::optional<QByteArray> encoded = ownEncoding(bytes);
    if (!encoded)
        return fileRefused(path);
    bytes = std::move(*encoded);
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

QStringList QRVServiceRules::fileFields(const QString& collection) const {
    const auto fields = pictureFields().find(collection);
    return fields == pictureFields().end() ? QStringList() : fields->second;
}
