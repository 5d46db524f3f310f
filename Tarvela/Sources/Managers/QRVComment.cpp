/*
 * Turns a question comment into the fields of a new "QuestionComments" document and fills one back
 * from a read document. make() refuses a comment that lacks its question, author or text.
 * dictionaryForCreate() nests the author's own map and leaves the creation time to the server.
 * parseData() reads each field through the shared reader and rebuilds the author from its nested
 * map.
 */
#include "Managers/QRVComment.h"

#include "Managers/QRVCloudDataReader.h"
#include "Managers/QRVUser.h"

namespace {
const QString kQuestionID = QStringLiteral("questionID");
const QString kPinIndex = QStringLiteral("pinIndex");
const QString kContent = QStringLiteral("content");
const QString kUser = QStringLiteral("user");
const QString kCreateAt = QStringLiteral("createAt");
} // namespace

QRVComment::QRVComment(const platform::cloud::DocumentSnapshot& documentSnapshot) {
    documentID = documentSnapshot.id();
    this->documentSnapshot = documentSnapshot;
    // A document that does not exist keeps only its identifier and snapshot, and every data field
    // stays empty.
    if (documentSnapshot.exists())
        parseData(&documentSnapshot.data());
}

QRVComment::QRVComment(qint64 questionID, std::shared_ptr<QRVUser> user, QString content)
    : questionID(questionID), user(std::move(user)), content(std::move(content)) {}

QRVComment::~QRVComment() = default;

std::shared_ptr<QRVComment> QRVComment::make(std::optional<qint64> questionID, std::shared_ptr<QRVUser> user,
                                             std::optional<QString> content) {
    // Only a missing value is refused: an empty text still makes a comment.
    if (!questionID || !user || !content)
        return nullptr;
    return std::shared_ptr<QRVComment>(new QRVComment(*questionID, std::move(user), std::move(*content)));
}

std::optional<platform::cloud::Fields> QRVComment::dictionaryForCreate() const {
    if (!questionID || !user)
        return std::nullopt;
    std::optional<platform::cloud::Fields> author = user->toDictionary();
    if (!author)
        return std::nullopt;
    // An unset pin is stored as 0 rather than left out of the document.
    platform::cloud::Fields map{{kQuestionID, *questionID},
                                {kPinIndex, pinIndex.value_or(0)},
                                {kUser, std::move(*author)},
                                {kCreateAt, platform::cloud::Value::serverTimestamp()}};
    if (content)
        map.emplace(kContent, *content);
    return map;
}

void QRVComment::parseData(const platform::cloud::Fields* data) {
    if (!data)
        return;
    using R = QRVCloudDataReader;
    R::readInt(*data, kQuestionID, questionID);
    R::readInt(*data, kPinIndex, pinIndex);
    R::readText(*data, kContent, content);
    R::readDate(*data, kCreateAt, createAt);
    std::optional<platform::cloud::Fields> author;
    R::readMap(*data, kUser, author);
    // Without an author map the comment keeps the user it had; with one, a fresh QRVUser filled
    // from that map replaces it.
    if (author) {
        auto reader = std::make_shared<QRVUser>();
        reader->parseData(&*author);
        user = std::move(reader);
    }
}
