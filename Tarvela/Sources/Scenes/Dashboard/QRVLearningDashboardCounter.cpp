/*
 * Counts one licence's dashboard figures from the question content store and the practice history
 * store. A local Counting helper builds predicates and runs count queries against the shared
 * database manager's two stores. The only history rows it loads are the wrong answers, grouped by
 * topic. count() first gathers all wrong numbers and asks contentQuestionIDs which of them the
 * content file still holds; that lookup is cached per file handle and path. It then builds the
 * summary, the critical-question item for the 600-question bank, and one item per available topic.
 * History rows count only when they belong to this licence and have a positive learnedCount.
 */
#include "Scenes/Dashboard/QRVLearningDashboardCounter.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVQuestionType.h"
#include "Platform/ObjectStore/Database.h"
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace store = platform::store;
using store::Predicate;

namespace {

Predicate equalInt(const QString& field, qint64 value) {
    return Predicate::equal(field, store::Value(value));
}

// The comparison is strictly greater than 0, so a stored 0 does not match.
Predicate positive(const QString& field) {
    return Predicate::compare(field, Predicate::Op::Greater, store::Value(qint64(0)));
}

// Holds the manager's two store handles and the licence for one count() call; a null handle makes
// its counts 0 or empty.
class Counting {
public:
    explicit Counting(QRVLicenseType license)
        : m_questions(QRVDatabaseManager::shared()._realmQuestion600.get()),
          m_history(QRVDatabaseManager::shared()._realmLicensePracticeHistory600.get()), m_license(license) {}

    qint64 questionCount(std::optional<QRVQuestionType> type) const {
        if (!m_questions)
            return 0;
        std::vector<Predicate> parts;
        // When the manager gives no licence filter, questions are counted without one.
        if (auto filter = QRVDatabaseManager::licensePredicate(m_license))
            parts.push_back(*filter);
        if (type)
            parts.push_back(equalInt(QStringLiteral("questionType"), type->rawValue()));
        return m_questions->count(QRVQuestion::storedClass().className(), Predicate::allOf(std::move(parts)));
    }

    // Learned means answered at least once; `extra` narrows further.
    qint64 learnedCount(std::optional<Predicate> extra) const {
        if (!m_history)
            return 0;
        std::vector<Predicate> parts = learnedParts();
        if (extra)
            parts.push_back(std::move(*extra));
        return m_history->count(QRVQuestionHistory::storedClass().className(),
                                Predicate::allOf(std::move(parts)));
    }

    // The question numbers of the wrong answers by topic, in history order; empty without a history file.
    QHash<qint64, QList<qint64>> wrongIDsByType() const {
        QHash<qint64, QList<qint64>> byType;
        if (!m_history)
            return byType;
        const auto& schema = QRVQuestionHistory::storedClass().schema();
        const int idField = schema.indexOf(QStringLiteral("questionID"));
        const int typeField = schema.indexOf(QStringLiteral("questionType"));
        if (idField < 0 || typeField < 0)
            return byType;
        std::vector<Predicate> parts = learnedParts();
        // A row is a wrong answer when it is a learned row of this licence with a positive
        // wrongCount.
        parts.push_back(positive(QStringLiteral("wrongCount")));
        store::Query query;
        query.className = schema.className;
        query.where = Predicate::allOf(std::move(parts));
        for (const store::Object& object : m_history->objects(query)) {
            // A row too short to hold either column is skipped rather than read out of range.
            if (std::size_t(qMax(idField, typeField)) >= object.values.size())
                continue;
            // The key is the topic's raw value; numbers are appended in the order objects()
            // returns the rows.
            byType[store::toInt(object.values[typeField])].append(store::toInt(object.values[idField]));
        }
        return byType;
    }

    const store::Database* questions() const { return m_questions; }

private:
    // Rows of this licence answered at least once; every history count starts from these two
    // conditions.
    std::vector<Predicate> learnedParts() const {
        return {equalInt(QStringLiteral("licenseType"), m_license.rawValue()),
                positive(QStringLiteral("learnedCount"))};
    }

    const store::Database* m_questions;
    const store::Database* m_history;
    QRVLicenseType m_license;
};

// Questions of any licence whose number is in the list; a number no longer in the content is not counted,
// a number listed twice counts its questions once.
qint64 existingQuestionCount(const QHash<qint64, int>& content, const QList<qint64>& ids) {
    qint64 found = 0;
    QSet<qint64> seen;
    for (qint64 id : ids) {
        if (seen.contains(id))
            continue;
        seen.insert(id);
        // value() gives 0 for a number the content map lacks; for example, ids {5, 5, 9} with
        // content {5: 1, 9: 0} give 1.
        found += content.value(id);
    }
    return found;
}

} // namespace

QRVLearningDashboardCounter::QRVLearningDashboardCounter() = default;

QRVLearningDashboardCounter::~QRVLearningDashboardCounter() = default;

const QHash<qint64, int>& QRVLearningDashboardCounter::contentQuestionIDs(const store::Database* questions,
                                                                          const QList<qint64>& ids) {
    // A file opened again (the databases were set up anew) is asked again.
    const QString path = questions ? questions->path() : QString();
    // A different handle, or the same handle with a different path, drops the cache, because the
    // cached counts describe a single file.
    if (questions != m_contentFile || path != m_contentPath) {
        m_contentFile = questions;
        m_contentPath = path;
        m_contentQuestionIDs.clear();
    }
    const auto& schema = QRVQuestion::storedClass().schema();
    const int idField = schema.indexOf(QStringLiteral("questionID"));
    // Without a file or a questionID column, the cache is returned with no lookup.
    if (!questions || idField < 0)
        return m_contentQuestionIDs;
    QList<qint64> unknown;
    for (qint64 id : ids) {
        if (m_contentQuestionIDs.contains(id))
            continue;
        // The number is entered as 0 first, so a number the file no longer holds stays cached as 0
        // and is not queried again; a number repeated in ids is queried once.
        m_contentQuestionIDs.insert(id, 0);
        unknown.append(id);
    }
    if (unknown.isEmpty())
        return m_contentQuestionIDs;
    store::Query query;
    query.className = schema.className;
    // One query covers all new numbers; each matching row adds one, so a number stored twice maps
    // to 2.
    query.where = Predicate::in(QStringLiteral("questionID"), unknown);
    for (const store::Object& object : questions->objects(query))
        if (std::size_t(idField) < object.values.size())
            ++m_contentQuestionIDs[store::toInt(object.values[std::size_t(idField)])];
    return m_contentQuestionIDs;
}

QRVLearningDashboardCounter::Result QRVLearningDashboardCounter::count(QRVLicenseType license,
                                                                       QRVQuestionBank questionBank) {
    const Counting counting(license);
    const QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    const QHash<qint64, QList<qint64>> wrongByType = counting.wrongIDsByType();
    // All topics' wrong numbers are flattened so that one content lookup serves both the summary
    // and every topic.
    QList<qint64> allWrong;
    for (const QList<qint64>& ids : wrongByType)
        allWrong.append(ids);
    const QHash<qint64, int>& content = contentQuestionIDs(counting.questions(), allWrong);

    Result result;
    result.summary = std::make_shared<QRVLearningSummaryDashboardItem>(
        license, counting.questionCount(std::nullopt), counting.learnedCount(std::nullopt),
        existingQuestionCount(content, allWrong), manager.examCount(license),
        manager.examResultCount(license, false), manager.examResultCount(license, true));

    // Critical questions come from the licence's own list, not from a stored topic. Their wrong
    // count adds one for each wrong entry whose number is in that list, without the content check.
    if (questionBank == QRVQuestionBank::bank600) {
        const std::vector<qint64>& specialIDs = license.specialQuestionIDs();
        const QSet<qint64> special(specialIDs.begin(), specialIDs.end());
        qint64 wrongSpecial = 0;
        for (qint64 id : allWrong)
            wrongSpecial += special.contains(id) ? 1 : 0;
        const QList<qint64> specialList(specialIDs.begin(), specialIDs.end());
        // An empty list skips the query and gives 0 learned.
        const qint64 learnedSpecial =
            specialList.isEmpty()
                ? 0
                : counting.learnedCount(Predicate::in(QStringLiteral("questionID"), specialList));
        // The question total is the length of the licence's list, not a count of stored questions.
        result.special = std::make_shared<QRVLearningDashboardItem>(license, QRVQuestionType::specialQuestion,
                                                                    qint64(specialIDs.size()), learnedSpecial,
                                                                    wrongSpecial);
        result.special->title = QRVQuestionType(QRVQuestionType::specialQuestion).title();
    }

    // Each topic's wrong count uses only that topic's numbers; a topic with no wrong answers gets
    // an empty list and 0.
    for (QRVQuestionType type : QRVQuestionType::availableTypes(questionBank, license)) {
        auto item = std::make_shared<QRVLearningDashboardItem>(
            license, type, counting.questionCount(type),
            counting.learnedCount(equalInt(QStringLiteral("questionType"), type.rawValue())),
            existingQuestionCount(content, wrongByType.value(type.rawValue())));
        item->title = type.title();
        result.items.push_back(std::move(item));
    }
    return result;
}
