/*
 * Opens the shipped read-only content files and the learner's writable history file, then answers
 * the screens' queries over them. setUpDatabases runs first: it reads the key, opens each file
 * into its member handle and records what failed. Each query over a file checks that file's handle
 * and gives an empty or absent result when the file is closed. Answers, bookmarks and exam results
 * are written only to the history file, inside transactions, while the JSON settings are cached in
 * members and stored through the inherited settings store.
 */
#include "Data/QRVDatabaseManager.h"

#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDistrict.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamQuestion.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVExamResultState.h"
#include "Data/QRVLaw.h"
#include "Data/QRVLawCommonCategory.h"
#include "Data/QRVProvince.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionBookmark.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVQuestionSignReference.h"
#include "Data/QRVSign.h"
#include "Data/QRVStoredClasses.h"
#include "Data/QRVTipTheory.h"
#include "Data/QRVWard.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "QKKit/Foundation/QKFileManager.h"
#include "QKKit/Foundation/QKJSON.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QLocale>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <climits>
#include <map>
#include <random>

namespace store = platform::store;
using store::Predicate;

namespace {

// Schema versions passed to the store when opening, one for the content files and one for the
// history.
constexpr quint64 kContentSchemaVersion = 1;
constexpr quint64 kUserHistorySchemaVersion = 2;
// The history file is compacted on every fifth launch only: compaction rewrites the whole file.
constexpr qint64 kCompactionSessionInterval = 5;

// Both folders are created under the library folder; userHistoryDatabasePath uses only
// AppDatabase.
const QString kDatabaseFolder = QStringLiteral("AppDatabase");
const QString kDatabaseFolderV2 = QStringLiteral("AppDatabase_v2");
const QString kUserHistoryFileName = QStringLiteral("QRVUserHistory600.realm");
const QString kContentExtension = QStringLiteral("realm");

using ConfigurationType = QRVConfiguration::ConfigurationType;

// Integer equality on a stored field, used for IDs and licence numbers.
Predicate equalInt(const QString& field, qint64 value) {
    return Predicate::equal(field, store::Value(value));
}

// Used to count only histories answered at least once.
Predicate greaterThanZero(const QString& field) {
    return Predicate::compare(field, Predicate::Op::Greater, store::Value(qint64(0)));
}

// Objects of T in stored order unless a sort is given; pictures stay in the file until something shows them.
template <class T>
std::vector<std::shared_ptr<T>> fetch(const store::Database& db, std::optional<Predicate> where,
                                      std::optional<store::Sort> sort = std::nullopt) {
    // T's stored class gives the class name and turns each object into a T, so one template serves
    // every record type.
    store::Query query;
    query.className = T::storedClass().className();
    query.where = std::move(where);
    query.sort = std::move(sort);
    const std::vector<store::Object> objects = db.objects(query);
    std::vector<std::shared_ptr<T>> result;
    result.reserve(objects.size());
    for (const store::Object& object : objects)
        result.push_back(std::make_shared<T>(T::storedClass().fromObject(object, &db)));
    return result;
}

// The first match in the file's order, or null when nothing matches.
template <class T> std::shared_ptr<T> fetchFirst(const store::Database& db, Predicate where) {
    store::Query query;
    query.className = T::storedClass().className();
    query.where = std::move(where);
    const std::optional<store::Object> object = db.first(query);
    if (!object)
        return nullptr;
    return std::make_shared<T>(T::storedClass().fromObject(*object, &db));
}

// An upper-case UUID text without braces; each new history and bookmark row made here gets one as
// its objectID.
QString newObjectID() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
}

// An empty path means the bundle lacks the file. It becomes none, so openDatabase and callers see
// a missing location.
std::optional<QString> contentLocation(const QString& resourceName) {
    const QString path = platform::folders::bundleResource(resourceName, kContentExtension);
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

// The same integer-type check as the configuration manager uses: a practice position stored as a
// double or as text reads as none.
std::optional<qint64> integerValue(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// A fresh engine per call: every exam is composed anew, with no seed to repeat.
std::mt19937 makeRandomEngine() {
    // Seeded from the system's random device, so exams built in quick succession still differ.
    std::random_device device;
    return std::mt19937(device());
}

// The pair that identifies a learner's row, one licence and one question. Bookmarks match on the
// same pair.
Predicate historyIdentity(QRVLicenseType license, qint64 questionID) {
    return Predicate::allOf(
        {equalInt("licenseType", license.rawValue()), equalInt("questionID", questionID)});
}

// Matches an exam, its slots or its result by licence and exam number together.
Predicate examIdentity(qint64 licenseType, qint64 examID) {
    return Predicate::allOf({equalInt("licenseType", licenseType), equalInt("examID", examID)});
}

template <class T> void sortByName(std::vector<std::shared_ptr<T>>& items) {
    // The names are Vietnamese whatever the desktop's language ("Đ" sorts between "D" and "E").
    const QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    // stable_sort keeps the stored order of names that compare equal.
    std::stable_sort(items.begin(), items.end(), [&collator](const auto& a, const auto& b) {
        return collator.compare(a->name, b->name) < 0;
    });
}

} // namespace

// A function-local static made on first use, so every caller shares its handles and caches.
QRVDatabaseManager& QRVDatabaseManager::shared() {
    static QRVDatabaseManager instance;
    return instance;
}

QRVDatabaseManager::~QRVDatabaseManager() = default;

// MARK: - Files

void QRVDatabaseManager::prepareDatabaseDirectories() {
    // The backup mark is set only when createDirectoryAt reports success.
    const QDir library(QKFileManager::libraryDirectory());
    const QString databaseFolder = library.filePath(kDatabaseFolder);
    if (QKFileManager::createDirectoryAt(databaseFolder, false))
        QKFileManager::setICloudBackUpToItem(databaseFolder, true);
    QKFileManager::createDirectoryAt(library.filePath(kDatabaseFolderV2), false);
}

const std::optional<QByteArray>& QRVDatabaseManager::applicationKey() {
    // m_applicationKey is an optional of an optional. The outer one records that the file has been
    // read and the inner one holds the key, so a failed read is not repeated on every call.
    if (m_applicationKey)
        return *m_applicationKey;
    // Marked as read before reading, so each early return below leaves a completed read with no
    // key.
    m_applicationKey.emplace(std::nullopt);
    const QString path = platform::folders::bundleResource("AppConfiguration", "json");
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        platform::log(
            "QRVDatabaseManager: no readable AppConfiguration.json in the bundle; databases stay closed");
        return *m_applicationKey;
    }
    // Read here rather than through the kit's parser so that a broken file gives exactly one log line.
    const QJsonDocument configuration = QJsonDocument::fromJson(file.readAll());
    // A document that does not parse gives an empty object, so it also ends in the size check
    // below.
    const QJsonValue key = configuration.object().value("databaseKey");
    // The database takes exactly 64 bytes of key; anything else is a broken configuration.
    const QByteArray bytes = key.isString() ? key.toString().toUtf8() : QByteArray();
    if (bytes.size() != 64) {
        platform::log(
            "QRVDatabaseManager: AppConfiguration.json has no usable databaseKey; databases stay closed");
        return *m_applicationKey;
    }
    *m_applicationKey = bytes;
    return *m_applicationKey;
}

std::unique_ptr<store::Database> QRVDatabaseManager::openContentFile(const QString& resourceName) {
    // A file missing from the bundle is recorded in the same shape as one that does not open: the
    // name with its extension, then the error.
    const std::optional<QString> location = contentLocation(resourceName);
    if (!location) {
        platform::log("QRVDatabaseManager: content file " + resourceName +
                      ".realm is missing from the bundle");
        m_contentFailures.push_back(
            {resourceName + '.' + kContentExtension,
             {store::StoreError::Cause::MissingFile, QStringLiteral("missing file")}});
        return nullptr;
    }
    store::StoreError error;
    // Opened read-only, with no compaction and with every stored schema.
    auto db = openDatabase(location, kContentSchemaVersion, true, applicationKey(), false,
                           QRVStoredClasses::allSchemas(), &error);
    if (!db) {
        platform::log("QRVDatabaseManager: cannot open content file " + *location + ": " + error.message);
        // m_contentFailures is cleared by setUpDatabases, so it lists only the failures of the
        // latest setup.
        m_contentFailures.push_back({resourceName + '.' + kContentExtension, error});
    }
    return db;
}

namespace {

// Copies the store's replacement report into the manager's own recovery type, field by field in
// the same order.
QRVDatabaseManager::HistoryRecovery recoveryOf(store::Replacement replacement) {
    return {replacement.keptAs, std::move(replacement.classes), replacement.nothingRead};
}

} // namespace

std::unique_ptr<store::Database> QRVDatabaseManager::replaceDamagedHistory(const QString& path) {
    store::StoreError error;
    // Built with the same options as a normal open of the history, so the replacement carries the
    // schema and key that the reopen below expects.
    std::optional<store::Replacement> replaced = store::Database::replaceWithReadable(
        openOptions(path, kUserHistorySchemaVersion, false, applicationKey(), false,
                    QRVStoredClasses::allSchemas()),
        QStringLiteral("damaged"), error);
    if (!replaced) {
        platform::log("QRVDatabaseManager: the damaged history " + path + " cannot be replaced now (" +
                      error.message + ')');
        // Null leaves the history closed for this launch. openUserHistory then logs and reports
        // the original Unreadable error.
        return nullptr;
    }
    // Recorded before the reopen, so the learner is told about the replacement even if the new
    // file then fails to open.
    m_historyRecovery = recoveryOf(std::move(*replaced));
    // No error is asked for here, so a failed reopen shows only as null.
    return openDatabase(path, kUserHistorySchemaVersion, false, applicationKey(), false,
                        QRVStoredClasses::allSchemas());
}

void QRVDatabaseManager::openUserHistory(qint64 session) {
    const QString historyPath = userHistoryDatabasePath();
    // Compacts on sessions 5, 10, 15 and so on. Session 0 is excluded explicitly, because 0 % 5 is
    // also 0.
    const bool compact = session > 0 && session % kCompactionSessionInterval == 0;
    store::StoreError error;
    // A replacement an earlier launch began is finished first; one not yet seen is told again.
    if (std::optional<store::Replacement> untold = store::Database::finishReplacement(historyPath, error))
        m_historyRecovery = recoveryOf(std::move(*untold));
    // When finishing fails, no open is tried and its error carries on. An Unreadable cause leads
    // to a replacement; any other cause goes to the report below.
    if (!error.isError())
        _realmLicensePracticeHistory600 =
            openDatabase(historyPath, kUserHistorySchemaVersion, false, applicationKey(), compact,
                         QRVStoredClasses::allSchemas(), &error);
    // A damaged history is never written: it is kept aside as it is, and a new one takes what still reads.
    if (!_realmLicensePracticeHistory600 && error.cause == store::StoreError::Cause::Unreadable) {
        platform::log("QRVDatabaseManager: the user history " + historyPath + " is damaged: " + error.message);
        _realmLicensePracticeHistory600 = replaceDamagedHistory(historyPath);
    }
    if (!_realmLicensePracticeHistory600) {
        platform::log("QRVDatabaseManager: cannot open the user history " + historyPath + ": " +
                      error.message);
        noteHistoryProblem(error);
        return;
    }
    // What it holds reads; the learner is told now that answers are not recorded while the disk is full.
    if (_realmLicensePracticeHistory600->logIndexInMemory())
        noteHistoryProblem({store::StoreError::Cause::DiskFull,
                            QStringLiteral("no room for the log's index of %1").arg(historyPath)});
    // Failures the store reports on this file later take the same path as failures to open it.
    _realmLicensePracticeHistory600->setErrorHandler(
        [this](const store::StoreError& failure) { noteHistoryProblem(failure); });
}

void QRVDatabaseManager::historyRecoverySeen() {
    // Tells the store the replacement has been seen, so finishReplacement does not report it again
    // on a later launch.
    store::Database::replacementTold(userHistoryDatabasePath());
    m_historyRecovery.reset();
}

void QRVDatabaseManager::noteHistoryProblem(const store::StoreError& error) {
    // A request that does not fit the file is a fault of the program, not something the learner can act on.
    if (m_historyProblem || error.cause == store::StoreError::Cause::InvalidRequest)
        return;
    m_historyProblem = error;
    // With no handler set, the problem is still kept in m_historyProblem.
    if (historyProblemHandler)
        historyProblemHandler();
}

void QRVDatabaseManager::setUpDatabases() {
    // Read before any file opens, because the compaction choice depends on it.
    const qint64 session = QRVConfigurationManager::sessionCounting();
    // The failure and recovery state is cleared on every setup, so it describes only this launch's
    // opening.
    m_contentFailures.clear();
    m_historyProblem.reset();
    m_historyRecovery.reset();
    // Without a key nothing opens, and handles left from an earlier setup are dropped as well.
    if (!applicationKey()) {
        closeDatabases();
        return;
    }

    // Each file opens on its own; one that fails leaves only its own handle null.
    _realmQuestion600 = openContentFile("QRVQuestion600");
    openUserHistory(session);

    _realmExam600 = openContentFile("QRVExam600");
    realmSign = openContentFile("QRVSign");
    realmQuestionSign = openContentFile("QRVQuestionSignReference");
    realmTip = openContentFile("QRVTip");
    realmTipTheory = openContentFile("QRVTipTheory");
    realmLaw = openContentFile("QRVLaw");
    realmAdminDivision = openContentFile("QRVAdministrativeDivision");
}

// These give bundle locations only; they open nothing and do not check that the file reads.
std::optional<QString> QRVDatabaseManager::questionDatabaseURL() {
    return contentLocation("QRVQuestion600");
}
std::optional<QString> QRVDatabaseManager::examDatabaseURL() {
    return contentLocation("QRVExam600");
}
std::optional<QString> QRVDatabaseManager::signDatabaseURL() {
    return contentLocation("QRVSign");
}
std::optional<QString> QRVDatabaseManager::lawDatabaseURL() {
    return contentLocation("QRVLaw");
}
std::optional<QString> QRVDatabaseManager::tipDatabaseURL() {
    return contentLocation("QRVTip");
}
std::optional<QString> QRVDatabaseManager::tipTheoryDatabaseURL() {
    return contentLocation("QRVTipTheory");
}
std::optional<QString> QRVDatabaseManager::questionSignReferenceDatabaseURL() {
    return contentLocation("QRVQuestionSignReference");
}
std::optional<QString> QRVDatabaseManager::administrativeDivisionDatabaseURL() {
    return contentLocation("QRVAdministrativeDivision");
}

// The history sits in AppDatabase, the folder that prepareDatabaseDirectories marks for backup.
QString QRVDatabaseManager::userHistoryDatabasePath() {
    return QDir(QDir(QKFileManager::libraryDirectory()).filePath(kDatabaseFolder))
        .filePath(kUserHistoryFileName);
}

// MARK: - Question queries

std::optional<Predicate> QRVDatabaseManager::licensePredicate(std::optional<QRVLicenseType> license) {
    // No licence means no filter, so every question matches.
    if (!license)
        return std::nullopt;
    switch (license->value()) {
    case QRVLicenseType::motoA1:
        return Predicate::equal("isBelongA1", true);
    case QRVLicenseType::motoA2:
        return Predicate::equal("isBelongA2", true);
    // A3 and A4 share one stored flag.
    case QRVLicenseType::motoA3:
    case QRVLicenseType::motoA4:
        return Predicate::equal("isBelongA3A4", true);
    case QRVLicenseType::otoB1:
        return Predicate::equal("isBelongB1", true);
    default:
        return std::nullopt; // B2 to F learn every question
    }
}

std::shared_ptr<QRVQuestion> QRVDatabaseManager::question(qint64 questionID,
                                                          std::optional<QRVLicenseType> license) const {
    if (!_realmQuestion600)
        return nullptr;
    // The licence filter is joined with the ID, so a question outside the licence gives null even
    // though it exists.
    std::vector<Predicate> parts;
    if (auto filter = licensePredicate(license))
        parts.push_back(*filter);
    parts.push_back(equalInt("questionID", questionID));
    return fetchFirst<QRVQuestion>(*_realmQuestion600, Predicate::allOf(std::move(parts)));
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::questions(std::optional<QRVLicenseType> license,
                              std::optional<QRVQuestionType> questionType) const {
    // None only when the question file is closed; an empty list means the filters matched nothing.
    if (!_realmQuestion600)
        return std::nullopt;
    std::vector<Predicate> parts;
    if (auto filter = licensePredicate(license))
        parts.push_back(*filter);
    if (questionType)
        parts.push_back(equalInt("questionType", questionType->rawValue()));
    return fetch<QRVQuestion>(*_realmQuestion600, Predicate::allOf(std::move(parts)));
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::questions(const std::optional<QList<qint64>>& questionIDs) const {
    // An empty ID list gives none rather than an empty list, so callers that pass IDs they
    // gathered themselves must treat none as empty, as the value_or calls below do.
    if (!_realmQuestion600 || !questionIDs || questionIDs->isEmpty())
        return std::nullopt;
    // Results come in stored order, not in the order of the IDs; callers that need the ID order
    // sort again.
    return fetch<QRVQuestion>(*_realmQuestion600, Predicate::in("questionID", *questionIDs));
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::questions(const std::vector<QRVQuestionType>& questionTypes,
                              const std::optional<QList<qint64>>& excludingQuestionIDs,
                              std::optional<QRVLicenseType> license) const {
    if (!_realmQuestion600)
        return std::nullopt;
    std::vector<Predicate> parts;
    if (auto filter = licensePredicate(license))
        parts.push_back(*filter);
    // The topics are alternatives to one another; the licence filter and the exclusion must both
    // hold as well.
    std::vector<Predicate> topics;
    for (QRVQuestionType type : questionTypes)
        topics.push_back(equalInt("questionType", type.rawValue()));
    parts.push_back(Predicate::anyOf(std::move(topics)));
    if (excludingQuestionIDs && !excludingQuestionIDs->isEmpty())
        parts.push_back(Predicate::negate(Predicate::in("questionID", *excludingQuestionIDs)));
    return fetch<QRVQuestion>(*_realmQuestion600, Predicate::allOf(std::move(parts)));
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::notLearnedQuestions(QRVLicenseType license,
                                        std::optional<QRVQuestionType> questionType) const {
    // Takes every question of the licence and topic, drops those with a learned history under the
    // same licence, and fetches the rest by ID. When everything is learned the ID list is empty,
    // so the result is none.
    const std::optional<Questions> all = questions(license, questionType);
    if (!all)
        return std::nullopt;
    QSet<qint64> learned;
    // With the history closed, nothing counts as learned and every question remains.
    if (const auto histories = learnedQuestionHistories(license, questionType)) {
        for (const auto& history : *histories)
            learned.insert(history->questionID);
    }
    QList<qint64> remaining;
    for (const auto& q : *all) {
        if (!learned.contains(q->questionID))
            remaining.append(q->questionID);
    }
    return questions(remaining);
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::criticalQuestions(QRVLicenseType license) const {
    // Only the 600-question bank is handled here; any other bank, or no bank, gives none.
    if (QRVConfigurationManager::shared().curQuestionBank != QRVQuestionBank::bank600)
        return std::nullopt;
    QList<qint64> ids;
    QSet<qint64> seen;
    // Drops repeats and keeps first occurrences, so IDs 5, 9, 5 become 5, 9. The fetch below
    // returns them in stored order all the same.
    for (qint64 id : license.specialQuestionIDs()) {
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
    // An empty ID list and a closed question file both give an empty list rather than none.
    return questions(ids).value_or(Questions{});
}

QRVDatabaseManager::Questions
QRVDatabaseManager::bookmarkedQuestions(std::optional<QRVLicenseType> license) const {
    QList<qint64> ids;
    if (const auto marks = bookmarks(license)) {
        for (const auto& mark : *marks)
            ids.append(mark->questionID);
    }
    Questions result = questions(ids).value_or(Questions{});
    // Each question's rank is its first place in the newest-first bookmark list. Walking backwards
    // lets the earlier place overwrite the later one, so IDs 7, 3, 7 give 7 rank 0 and 3 rank 1.
    QHash<qint64, int> position;
    for (int i = ids.size() - 1; i >= 0; --i)
        position.insert(ids[i], i); // the first occurrence wins
    std::stable_sort(result.begin(), result.end(), [&position](const auto& a, const auto& b) {
        // INT_MAX sends a question with no rank to the end.
        return position.value(a->questionID, INT_MAX) < position.value(b->questionID, INT_MAX);
    });
    return result;
}

QList<qint64> QRVDatabaseManager::mostFailedQuestionIDs(QRVLicenseType license) const {
    // No bank gives no IDs; otherwise the list comes from the licence type's table for that bank.
    const std::optional<QRVQuestionBank> bank = QRVConfigurationManager::shared().curQuestionBank;
    if (!bank)
        return {};
    const std::vector<qint64>& ids = QRVLicenseType::mostFailedQuestionIDs(*bank, license);
    return QList<qint64>(ids.begin(), ids.end());
}

std::vector<QRVExamStructure> QRVDatabaseManager::examStructures(QRVQuestionBank questionBank,
                                                                 QRVLicenseType license) {
    return QRVExamStructure::structures(questionBank, license);
}

// MARK: - Learner history

bool QRVDatabaseManager::recordAnswer(QRVLicenseType license, const QRVQuestion* question, bool isWrong,
                                      const std::optional<QList<qint64>>& answers) {
    // False when the question is null or the history is closed. The answer is then not kept at
    // all, not even inside a batch.
    if (!question || !_realmLicensePracticeHistory600)
        return false;
    RecordedAnswer answer{license, question->questionID, question->questionType, isWrong,
                          answers.value_or(QList<qint64>{})};
    // Inside recordAnswersTogether the answer is only queued, and true means queued, not written.
    // The batch's result tells whether it reached the file.
    if (m_answersTogether) {
        m_answersTogether->push_back(std::move(answer));
        return true;
    }
    return writeAnswers({answer});
}

bool QRVDatabaseManager::recordAnswersTogether(const std::function<void()>& work) {
    // Nested, the outer call writes them all.
    if (m_answersTogether) {
        work();
        return true;
    }
    // The batch opens before work runs, so every recordAnswer made during work, however deeply
    // nested, queues into it.
    m_answersTogether.emplace();
    work();
    // Moved out and cleared before the write, so the next call starts a fresh batch whether or not
    // this write succeeds.
    const std::vector<RecordedAnswer> answers = std::move(*m_answersTogether);
    m_answersTogether.reset();
    // An empty batch counts as success without touching the file.
    return answers.empty() || writeAnswers(answers);
}

bool QRVDatabaseManager::writeAnswers(const std::vector<RecordedAnswer>& answers) {
    if (!_realmLicensePracticeHistory600)
        return false;
    // One transaction, the lookup included, so that two quick answers cannot make two records.
    const bool recorded = _realmLicensePracticeHistory600->write(
        [&](store::WriteTransaction& tx) { return writeAnswers(tx, answers); });
    // The log line names each question ID of the batch, in singular wording for one answer and
    // plural for more.
    if (!recorded) {
        QStringList ids;
        for (const RecordedAnswer& answer : answers)
            ids.append(QString::number(answer.questionID));
        platform::log(QStringLiteral("QRVDatabaseManager: the %1 %2 was not recorded")
                          .arg(ids.size() == 1 ? QStringLiteral("answer to question")
                                               : QStringLiteral("answers to questions"),
                               ids.join(QStringLiteral(", "))));
    }
    return recorded;
}

bool QRVDatabaseManager::writeAnswers(store::WriteTransaction& tx,
                                      const std::vector<RecordedAnswer>& answers) {
    const QRVStoredClass<QRVQuestionHistory>& stored = QRVQuestionHistory::storedClass();

    // The records of every answered pair, read in one query rather than one lookup per answer (a graded exam
    // brings dozens). Of two records of one pair the first in stored order is the one, as in a lookup.
    std::map<qint64, store::IntList> questionsByLicense;
    // Groups question IDs by licence, so answers (1, 12), (1, 40), (5, 12) give {1: [12, 40], 5:
    // [12]}. One allOf per licence is then combined into a single anyOf query.
    for (const RecordedAnswer& answer : answers)
        questionsByLicense[answer.license.rawValue()].append(answer.questionID);
    std::vector<Predicate> eachLicense;
    for (const auto& [license, questionIDs] : questionsByLicense)
        eachLicense.push_back(
            Predicate::allOf({equalInt("licenseType", license), Predicate::in("questionID", questionIDs)}));

    // A history row held in memory, with flags for whether it came from the file and whether this
    // batch answered it. Only answered rows are written.
    struct Record {
        QRVQuestionHistory history;
        bool inFile = false;
        bool answered = false;
    };
    std::vector<Record> records;
    std::map<std::pair<qint64, qint64>, size_t> recordOfPair;
    for (const auto& found : fetch<QRVQuestionHistory>(*_realmLicensePracticeHistory600,
                                                       Predicate::anyOf(std::move(eachLicense)))) {
        // try_emplace keeps only the first row of a pair; later duplicates in the file are skipped
        // and never updated.
        if (recordOfPair.try_emplace({found->licenseType, found->questionID}, records.size()).second)
            records.push_back({*found, true, false});
    }

    // The answers in their order, each on the record as the one before left it: the same as recording
    // them one after the other.
    for (const RecordedAnswer& answer : answers) {
        // A pair with no row gets a new record with a fresh objectID. A second answer to the same
        // pair in this batch lands on that same record.
        const auto [place, isNew] =
            recordOfPair.try_emplace({answer.license.rawValue(), answer.questionID}, records.size());
        if (isNew) {
            Record made;
            made.history.objectID = newObjectID();
            made.history.licenseType = answer.license.rawValue();
            made.history.questionID = answer.questionID;
            made.history.questionType = answer.questionType;
            records.push_back(std::move(made));
        }
        Record& record = records[place->second];
        record.answered = true;
        record.history.learnedCount += 1;
        // Each wrong answer in a row adds 1 to wrongCount, and a right one sets it back to 0. For
        // example, wrong, wrong, right adds 3 to learnedCount and leaves wrongCount at 0.
        record.history.wrongCount = answer.isWrong ? record.history.wrongCount + 1 : 0;
        record.history.isWrongAnswer = answer.isWrong;
        // Only the last answer's picks are kept, and they are an empty list when none were given.
        record.history.lastAnswers = answer.picked;
    }

    // New records are added in the order of their first answers, so the stored order is that of answering.
    for (const Record& record : records) {
        if (!record.answered)
            continue;
        const QRVQuestionHistory& h = record.history;
        // A row from the file is updated in its four changing fields only, so questionType and the
        // identity stay as stored; a new row is added whole.
        const bool written = record.inFile ? tx.update(stored.className(), h.objectID,
                                                       {
                                                           {QStringLiteral("learnedCount"), h.learnedCount},
                                                           {QStringLiteral("wrongCount"), h.wrongCount},
                                                           {QStringLiteral("lastAnswers"), h.lastAnswers},
                                                           {QStringLiteral("isWrongAnswer"), h.isWrongAnswer},
                                                       })
                                           : tx.add(stored.className(), stored.toValues(h));
        // The first failed row stops the loop and makes the transaction report false.
        if (!written)
            return false;
    }
    return true;
}

std::shared_ptr<QRVQuestionHistory>
QRVDatabaseManager::questionHistory(QRVLicenseType license, std::optional<qint64> questionID) const {
    if (!_realmLicensePracticeHistory600 || !questionID)
        return nullptr;
    return fetchFirst<QRVQuestionHistory>(*_realmLicensePracticeHistory600,
                                          historyIdentity(license, *questionID));
}

std::optional<std::vector<std::shared_ptr<QRVQuestionHistory>>>
QRVDatabaseManager::learnedQuestionHistories(QRVLicenseType license,
                                             std::optional<QRVQuestionType> questionType) const {
    if (!_realmLicensePracticeHistory600)
        return std::nullopt;
    // Only rows answered at least once count as learned.
    std::vector<Predicate> parts{equalInt("licenseType", license.rawValue()),
                                 greaterThanZero("learnedCount")};
    if (questionType)
        parts.push_back(equalInt("questionType", questionType->rawValue()));
    return fetch<QRVQuestionHistory>(*_realmLicensePracticeHistory600, Predicate::allOf(std::move(parts)));
}

std::optional<QList<qint64>>
QRVDatabaseManager::wrongQuestionIDs(QRVLicenseType license,
                                     std::optional<QRVQuestionType> questionType) const {
    const auto histories = learnedQuestionHistories(license, questionType);
    if (!histories)
        return std::nullopt;
    QList<qint64> ids;
    for (const auto& history : *histories) {
        // A right answer resets wrongCount, so a value above 0 means the latest answer was wrong.
        // This therefore lists the questions last answered wrongly.
        if (history->wrongCount > 0)
            ids.append(history->questionID);
    }
    return ids;
}

qint64 QRVDatabaseManager::wrongQuestionCount(QRVLicenseType license,
                                              std::optional<QRVQuestionType> questionType) const {
    // A closed history counts as 0 wrong.
    return wrongQuestionIDs(license, questionType).value_or(QList<qint64>{}).size();
}

// MARK: - Bookmarks

bool QRVDatabaseManager::isBookmarked(std::optional<QRVLicenseType> license,
                                      const QRVQuestion* question) const {
    // Counts the matching rows, so a duplicate row still reads simply as bookmarked.
    if (!license || !question || !_realmLicensePracticeHistory600)
        return false;
    return _realmLicensePracticeHistory600->count(QRVQuestionBookmark::storedClass().className(),
                                                  historyIdentity(*license, question->questionID)) > 0;
}

std::optional<std::vector<std::shared_ptr<QRVQuestionBookmark>>>
QRVDatabaseManager::bookmarks(std::optional<QRVLicenseType> license) const {
    if (!license || !_realmLicensePracticeHistory600)
        return std::nullopt;
    auto marks = fetch<QRVQuestionBookmark>(*_realmLicensePracticeHistory600,
                                            Predicate::allOf({equalInt("licenseType", license->rawValue())}));
    // Newest first; bookmarks made within one millisecond go by insertion, the later first.
    const auto createdAt = [](const std::shared_ptr<QRVQuestionBookmark>& mark) {
        // A bookmark without a creation time sorts after every dated one.
        return mark->createAt ? mark->createAt->toMSecsSinceEpoch() : LLONG_MIN;
    };
    std::sort(marks.begin(), marks.end(), [&createdAt](const auto& a, const auto& b) {
        const qint64 ta = createdAt(a);
        const qint64 tb = createdAt(b);
        if (ta != tb)
            return ta > tb;
        // std::sort is not stable, so this storedRowId tie-break, larger first, is what fixes the
        // order.
        return a->storedRowId > b->storedRowId;
    });
    return marks;
}

bool QRVDatabaseManager::addBookmark(std::optional<QRVLicenseType> license, const QRVQuestion* question) {
    if (!license || !question || !_realmLicensePracticeHistory600)
        return false;
    // Already bookmarked counts as success and adds nothing, so this call never gives a pair a
    // second row.
    if (isBookmarked(license, question))
        return true;
    QRVQuestionBookmark mark;
    mark.objectID = newObjectID();
    mark.licenseType = license->rawValue();
    mark.questionID = question->questionID;
    // The local clock time; bookmarks compares it in milliseconds since the epoch.
    mark.createAt = QDateTime::currentDateTime();
    return _realmLicensePracticeHistory600->write([&mark](store::WriteTransaction& tx) {
        return tx.add(QRVQuestionBookmark::storedClass().className(),
                      QRVQuestionBookmark::storedClass().toValues(mark));
    });
}

bool QRVDatabaseManager::removeBookmark(std::optional<QRVLicenseType> license, const QRVQuestion* question) {
    if (!license || !question || !_realmLicensePracticeHistory600)
        return false;
    // Removes only the first matching row; false when there is none.
    const auto mark = fetchFirst<QRVQuestionBookmark>(*_realmLicensePracticeHistory600,
                                                      historyIdentity(*license, question->questionID));
    if (!mark)
        return false;
    return _realmLicensePracticeHistory600->write([&mark](store::WriteTransaction& tx) {
        return tx.remove(QRVQuestionBookmark::storedClass().className(), mark->objectID);
    });
}

// MARK: - Exams and results

std::vector<std::shared_ptr<QRVExam>> QRVDatabaseManager::exams(QRVLicenseType license) const {
    if (!_realmExam600)
        return {};
    // Ordered by the stored sortIndex rather than by stored order.
    return fetch<QRVExam>(*_realmExam600, equalInt("licenseType", license.rawValue()),
                          store::Sort{"sortIndex", true});
}

qint64 QRVDatabaseManager::examCount(QRVLicenseType license) const {
    if (!_realmExam600)
        return 0;
    return _realmExam600->count(QRVExam::storedClass().className(),
                                equalInt("licenseType", license.rawValue()));
}

std::optional<QRVDatabaseManager::Questions> QRVDatabaseManager::examQuestions(const QRVExam* exam) const {
    // A null exam gives none, while a closed exam file gives an empty list.
    if (!exam)
        return std::nullopt;
    if (!_realmExam600)
        return Questions{};
    // The exam's slots in sortIndex order, each naming one question.
    const auto examSlots = fetch<QRVExamQuestion>(
        *_realmExam600, examIdentity(exam->licenseType, exam->examID), store::Sort{"sortIndex", true});
    QList<qint64> ids;
    for (const auto& examSlot : examSlots)
        ids.append(examSlot->questionID);
    // None here means the exam has no slots or the question file is closed.
    const std::optional<Questions> found = questions(ids);
    if (!found)
        return std::nullopt;
    QHash<qint64, std::shared_ptr<QRVQuestion>> byID;
    for (const auto& q : *found)
        byID.insert(q->questionID, q);
    Questions ordered;
    ordered.reserve(found->size());
    QSet<qint64> placed;
    // Rebuilds the slot order from the stored-order fetch and drops IDs with no question as well
    // as repeats, so slots 8, 3, 8 give questions 8, 3.
    for (qint64 id : ids) {
        const auto q = byID.value(id);
        if (q && !placed.contains(id)) {
            placed.insert(id);
            ordered.push_back(q);
        }
    }
    return ordered;
}

std::optional<QRVDatabaseManager::Questions>
QRVDatabaseManager::randomExamQuestions(const QRVExam& exam) const {
    // A licence number that fromRawValue does not know gives none.
    const std::optional<QRVLicenseType> license = QRVLicenseType::fromRawValue(exam.licenseType);
    if (!license)
        return std::nullopt;
    const std::vector<QRVExamStructure> structure = examStructures(QRVQuestionBank::bank600, *license);
    if (structure.empty())
        return std::nullopt;

    std::vector<QRVExamStructure> kept;
    QSet<int> keptTopics;
    // Slices with the critical topic are dropped: one critical question is placed by hand below
    // instead of being drawn by those slices.
    for (const QRVExamStructure& slice : structure) {
        const bool critical =
            std::any_of(slice.questionTypes.begin(), slice.questionTypes.end(),
                        [](QRVQuestionType t) { return t == QRVQuestionType::specialQuestion; });
        if (critical)
            continue;
        kept.push_back(slice);
        for (QRVQuestionType t : slice.questionTypes)
            keptTopics.insert(t.rawValue());
    }

    // One engine serves every shuffle of this exam.
    std::mt19937 random = makeRandomEngine();

    // The critical question comes only from those that a kept slice can hold, so that the exam is never
    // short.
    const std::vector<qint64>& criticalIDs = license->specialQuestionIDs();
    const std::optional<Questions> criticalPool =
        questions(QList<qint64>(criticalIDs.begin(), criticalIDs.end()));
    if (!criticalPool)
        return std::nullopt;
    Questions candidates;
    for (const auto& q : *criticalPool) {
        if (keptTopics.contains(int(q->questionType)))
            candidates.push_back(q);
    }
    // None when no critical question belongs to a kept topic; the exam is not built without one.
    if (candidates.empty())
        return std::nullopt;
    // Shuffling and then taking the front picks one candidate at random.
    std::shuffle(candidates.begin(), candidates.end(), random);
    const std::shared_ptr<QRVQuestion> critical = candidates.front();

    Questions result;
    for (const QRVExamStructure& slice : kept) {
        // Each slice draws from its topics under the licence filter, with the chosen critical
        // question left out so that it cannot be drawn twice.
        std::optional<Questions> pool =
            questions(slice.questionTypes, QList<qint64>{critical->questionID}, *license);
        // A pool that cannot be read is skipped, which leaves that slice out of the exam.
        if (!pool)
            continue;
        std::shuffle(pool->begin(), pool->end(), random);
        // A pool smaller than its slice gives what it has.
        if (pool->size() > size_t(std::max(slice.questionNum, 0)))
            pool->resize(size_t(std::max(slice.questionNum, 0)));
        // Each kept slice that holds the critical question's topic adds the question and is
        // shuffled again, so its place within the slice is random.
        const bool holdsCritical =
            std::any_of(slice.questionTypes.begin(), slice.questionTypes.end(),
                        [&critical](QRVQuestionType t) { return t.rawValue() == critical->questionType; });
        if (holdsCritical) {
            pool->push_back(critical);
            std::shuffle(pool->begin(), pool->end(), random);
        }
        // Slices follow the order of the exam structure; questions are shuffled only within a
        // slice.
        result.insert(result.end(), pool->begin(), pool->end());
    }
    return result;
}

bool QRVDatabaseManager::saveExamResult(const std::optional<QRVExamResultRealm>& result) {
    if (!result || !_realmLicensePracticeHistory600)
        return false;
    store::Database& db = *_realmLicensePracticeHistory600;
    const QString className = QRVExamResultRealm::storedClass().className();
    // Delete and add in one transaction: the exam keeps exactly one result whatever fails.
    return db.write([&](store::WriteTransaction& tx) {
        // Removes every earlier result of the pair, not only the first, so duplicates left from
        // before are cleared too.
        const auto earlier = fetch<QRVExamResultRealm>(db, examIdentity(result->licenseType, result->examID));
        for (const auto& row : earlier) {
            if (!tx.remove(className, row->objectID))
                return false;
        }
        return tx.add(className, QRVExamResultRealm::storedClass().toValues(*result));
    });
}

std::shared_ptr<QRVExamResultRealm> QRVDatabaseManager::examResult(const QRVExam* exam) const {
    if (!exam || !_realmLicensePracticeHistory600)
        return nullptr;
    // The first stored result; saveExamResult keeps one per exam.
    return fetchFirst<QRVExamResultRealm>(*_realmLicensePracticeHistory600,
                                          examIdentity(exam->licenseType, exam->examID));
}

qint64 QRVDatabaseManager::examResultCount(QRVLicenseType license, bool failedOnly) const {
    if (!_realmLicensePracticeHistory600)
        return 0;
    std::vector<Predicate> parts{equalInt("licenseType", license.rawValue())};
    // With failedOnly, only results stored as failed are counted; otherwise every result of the
    // licence is counted.
    if (failedOnly)
        parts.push_back(equalInt("resultState", QRVExamResultState(QRVExamResultState::failed).rawValue()));
    return _realmLicensePracticeHistory600->count(QRVExamResultRealm::storedClass().className(),
                                                  Predicate::allOf(std::move(parts)));
}

// MARK: - Reference content

std::optional<std::vector<std::shared_ptr<QRVSign>>> QRVDatabaseManager::signs(QRVSignType signType) const {
    if (!realmSign)
        return std::nullopt;
    return fetch<QRVSign>(*realmSign, Predicate::allOf({equalInt("signType", signType.rawValue())}));
}

std::optional<std::vector<std::shared_ptr<QRVSign>>>
QRVDatabaseManager::referencedSigns(qint64 questionID) const {
    if (!realmQuestionSign || !realmSign)
        return std::nullopt;
    // Reference rows give sign IDs in stored order, and a repeated ID keeps its first place in
    // position.
    const auto references =
        fetch<QRVQuestionSignReference>(*realmQuestionSign, equalInt("questionID", questionID));
    QList<QString> signIDs;
    QHash<QString, int> position;
    for (const auto& reference : references) {
        if (!position.contains(reference->signID))
            position.insert(reference->signID, int(signIDs.size()));
        signIDs.append(reference->signID);
    }
    auto found = fetch<QRVSign>(*realmSign, Predicate::in("signID", signIDs));
    const auto rank = [&position](const std::shared_ptr<QRVSign>& sign) {
        // A sign without an ID, or one not referenced, ranks last. stable_sort keeps stored order
        // among equal ranks.
        return sign->signID ? position.value(*sign->signID, INT_MAX) : INT_MAX;
    };
    std::stable_sort(found.begin(), found.end(),
                     [&rank](const auto& a, const auto& b) { return rank(a) < rank(b); });
    return found;
}

std::optional<std::vector<std::shared_ptr<QRVLawCommonCategory>>>
QRVDatabaseManager::lawCommonCategories() const {
    if (!realmLaw)
        return std::nullopt;
    // No filter: every category, by sortIndex.
    return fetch<QRVLawCommonCategory>(*realmLaw, std::nullopt, store::Sort{"sortIndex", true});
}

std::optional<std::vector<std::shared_ptr<QRVLaw>>>
QRVDatabaseManager::laws(const QRVLawCommonCategory* commonCategory) const {
    if (!realmLaw)
        return std::nullopt;
    // Without a category no filter is applied.
    if (!commonCategory)
        return fetch<QRVLaw>(*realmLaw, std::nullopt);
    return fetch<QRVLaw>(*realmLaw, Predicate::allOf({equalInt("commonCatID", commonCategory->catID)}));
}

std::optional<std::vector<std::shared_ptr<QRVTipTheory>>> QRVDatabaseManager::tipTheories() const {
    if (!realmTipTheory)
        return std::nullopt;
    return fetch<QRVTipTheory>(*realmTipTheory, std::nullopt);
}

std::vector<std::shared_ptr<QRVProvince>> QRVDatabaseManager::provinces() const {
    if (!realmAdminDivision)
        return {};
    auto items = fetch<QRVProvince>(*realmAdminDivision, std::nullopt);
    // Vietnamese collation, see sortByName; districts and wards below are sorted the same way.
    sortByName(items);
    return items;
}

std::vector<std::shared_ptr<QRVDistrict>> QRVDatabaseManager::districts(qint64 provinceID) const {
    if (!realmAdminDivision)
        return {};
    auto items = fetch<QRVDistrict>(*realmAdminDivision, equalInt("provinceID", provinceID));
    sortByName(items);
    return items;
}

std::vector<std::shared_ptr<QRVWard>> QRVDatabaseManager::wards(qint64 districtID) const {
    if (!realmAdminDivision)
        return {};
    auto items = fetch<QRVWard>(*realmAdminDivision, equalInt("districtID", districtID));
    sortByName(items);
    return items;
}

// MARK: - JSON settings

namespace {
// The setting's JSON object, or absent for anything else (no value, not a text, not JSON, not an object).
std::optional<QVariantMap> loadDictionary(QRVDatabaseManager& manager, ConfigurationType type) {
    // Read with the cache on, so the JSON text is cached by key like any other setting, while the
    // parsed map is cached separately in the members.
    const QVariant stored = manager.getConfiguration(QRVConfiguration({}, type, true));
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    const QVariant parsed = qk_parseJSONObject(stored.toString());
    if (parsed.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return parsed.toMap();
}

void storeDictionary(QRVDatabaseManager& manager, ConfigurationType type, const QVariantMap& dictionary) {
    // A dictionary that cannot be turned into JSON text is not written, and nothing reports it.
    if (const std::optional<QString> text = qk_parseJSONString(dictionary))
        manager.setConfiguration(QRVConfiguration(*text, type, true));
}
} // namespace

const std::optional<QVariantMap>& QRVDatabaseManager::examHistoryDictionary() {
    // Loaded once per process or per resetForTesting. An absent or unreadable setting is also
    // remembered as absent and not read again.
    if (!m_examHistoryLoaded) {
        m_examHistoryDictionary = loadDictionary(*this, ConfigurationType::examHistoryData);
        m_examHistoryLoaded = true;
    }
    return m_examHistoryDictionary;
}

void QRVDatabaseManager::resetExamHistoryDictionary() {
    // Only a setting that loaded as an object is reset; when it is absent nothing is written.
    if (!examHistoryDictionary())
        return;
    // Replaced by an empty map and stored, so afterwards the setting reads as an empty object, not
    // as absent.
    m_examHistoryDictionary = QVariantMap{};
    storeDictionary(*this, ConfigurationType::examHistoryData, *m_examHistoryDictionary);
}

// Unlike the exam history, this hands out a mutable reference; setPracticeLastState changes the
// map through it before storing.
std::optional<QVariantMap>& QRVDatabaseManager::practiceLastStateDict() {
    if (!m_practiceLastStateLoaded) {
        m_practiceLastStateDict = loadDictionary(*this, ConfigurationType::practiceModeLastState);
        m_practiceLastStateLoaded = true;
    }
    return m_practiceLastStateDict;
}

void QRVDatabaseManager::setPracticeLastState(const QString& key, qint64 value) {
    // Held across both the map change and the store write.
    const OwnSettingsWrite own;
    std::optional<QVariantMap>& dictionary = practiceLastStateDict();
    // An absent or unreadable setting starts a new map, which then replaces whatever text was
    // stored before.
    if (!dictionary)
        dictionary = QVariantMap{};
    // In memory the value stays a qlonglong, a type that integerValue accepts.
    dictionary->insert(key, qlonglong(value));
    storeDictionary(*this, ConfigurationType::practiceModeLastState, *dictionary);
}

void QRVDatabaseManager::resetPracticeLastStateDict() {
    std::optional<QVariantMap>& dictionary = practiceLastStateDict();
    if (!dictionary)
        return;
    dictionary = QVariantMap{};
    // Same rule as the exam history: only a setting that loaded as an object is reset.
    storeDictionary(*this, ConfigurationType::practiceModeLastState, *dictionary);
}

std::optional<qint64> QRVDatabaseManager::practiceLastState(QRVQuestionBank questionBank,
                                                            std::optional<QRVLicenseType> license,
                                                            std::optional<QRVQuestionType> questionType) {
    // None without a licence, without a stored dictionary, or when the key holds no integer.
    if (!license)
        return std::nullopt;
    const std::optional<QVariantMap>& dictionary = practiceLastStateDict();
    if (!dictionary)
        return std::nullopt;
    // A missing key gives an invalid QVariant, which integerValue turns into none.
    return integerValue(dictionary->value(practiceStateKey(questionBank, *license, questionType)));
}

std::optional<qint64> QRVDatabaseManager::mostFailedPracticeLastState(QRVQuestionBank questionBank,
                                                                      std::optional<QRVLicenseType> license) {
    if (!license)
        return std::nullopt;
    const std::optional<QVariantMap>& dictionary = practiceLastStateDict();
    if (!dictionary)
        return std::nullopt;
    return integerValue(dictionary->value(mostFailedPracticeStateKey(questionBank, *license)));
}

QString QRVDatabaseManager::practiceStateKey(QRVQuestionBank questionBank, QRVLicenseType license,
                                             std::optional<QRVQuestionType> questionType) {
    // Bank text B with licence 3 and topic 2 gives "B_L3_T2"; without a topic it gives "B_L3".
    QString key = questionBank.rawValue() + "_L" + QString::number(license.rawValue());
    if (questionType)
        key += "_T" + QString::number(questionType->rawValue());
    return key;
}

QString QRVDatabaseManager::mostFailedPracticeStateKey(QRVQuestionBank questionBank, QRVLicenseType license) {
    // Ends in letters, so it never equals a topic key of the same bank and licence, which ends in
    // "_T" and a number.
    return questionBank.rawValue() + "_L" + QString::number(license.rawValue()) + "_MFailed";
}

// MARK: - Clear all

bool QRVDatabaseManager::clearAllHistory() {
    if (!_realmLicensePracticeHistory600)
        return false;
    // One transaction empties the history file. The JSON settings are reset only after it
    // succeeds, so a failed delete leaves both as they were.
    const bool deleted =
        _realmLicensePracticeHistory600->write([](store::WriteTransaction& tx) { return tx.removeAll(); });
    if (!deleted)
        return false;
    resetExamHistoryDictionary();
    resetPracticeLastStateDict();
    return true;
}

// Releases every handle; queries then give their empty results until setUpDatabases opens the
// files again.
void QRVDatabaseManager::closeDatabases() {
    _realmQuestion600.reset();
    _realmExam600.reset();
    _realmLicensePracticeHistory600.reset();
    realmSign.reset();
    realmQuestionSign.reset();
    realmTip.reset();
    realmTipTheory.reset();
    realmLaw.reset();
    realmAdminDivision.reset();
}

// Also drops the cached key, the settings cache, the loaded dictionaries, the problem state and
// the handler, so the next setUpDatabases runs as on a fresh launch and reads the key file again.
void QRVDatabaseManager::resetForTesting() {
    closeDatabases();
    m_applicationKey.reset();
    _userDefaultCacheData.clear();
    m_examHistoryLoaded = false;
    m_examHistoryDictionary.reset();
    m_practiceLastStateLoaded = false;
    m_practiceLastStateDict.reset();
    m_contentFailures.clear();
    m_historyProblem.reset();
    m_historyRecovery.reset();
    historyProblemHandler = nullptr;
}
