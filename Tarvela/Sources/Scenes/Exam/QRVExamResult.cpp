/*
 * Scores an exam in two ways. The list constructor judges any question not yet done, tallies the
 * counts, decides pass or fail and snapshots each question's state. fromHistory instead rebuilds
 * the counts and the snapshot from a stored record, with no questions. For such a result,
 * restoreQuestionStates later fetches the exam's questions and reapplies the snapshot, all or
 * nothing. storedResult turns a result back into a storage record.
 */
#include "Scenes/Exam/QRVExamResult.h"

#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVLicenseType.h"
#include "Data/QRVQuestion.h"
#include "QKKit/Foundation/QKJSON.h"

#include <algorithm>

namespace {

// Keys of each question's entry in the state snapshot; buildQuestionStateDict and
// restoreQuestionStates must agree on them.
const QString kStateKey = QStringLiteral("state");
const QString kAnswersKey = QStringLiteral("anws");

using State = QRVQuestion::ResultState;

// JSON integers read back as qlonglong; anything else (a fraction, a text, a flag) is not one.
std::optional<qint64> integerOf(const QVariant& value) {
    // A Double is rejected even when its value is whole, such as 2.0.
    switch (value.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return value.toLongLong();
    default:
        return std::nullopt;
    }
}

// The options of a stored entry, sorted; none when any number is not an option.
std::optional<QList<QRVQuestionOptionIndex>> optionsOf(const QVariant& value) {
    // An empty list gives no options, meaning no pick. One number that is not an option rejects
    // the whole entry. Sorting turns [3, 1] into [1, 3].
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<qint64> numbers;
    for (const QVariant& item : value.toList()) {
        const std::optional<qint64> number = integerOf(item);
        if (!number || !QRVQuestionOptionIndexFromRawValue(*number))
            return std::nullopt;
        numbers.append(*number);
    }
    std::sort(numbers.begin(), numbers.end());
    QList<QRVQuestionOptionIndex> options;
    for (qint64 number : numbers)
        options.append(*QRVQuestionOptionIndexFromRawValue(number));
    return options;
}

} // namespace

QRVExamResult::QRVExamResult(std::shared_ptr<QRVExam> exam, Questions questionList)
    : m_exam(std::move(exam)), m_questionList(std::move(questionList)) {
    const std::optional<QRVLicenseType> license =
        m_exam ? QRVLicenseType::fromRawValue(m_exam->licenseType) : std::nullopt;
    // Without a licence the critical list is empty, so no question counts as a critical failure.
    const std::vector<qint64> noCritical;
    const std::vector<qint64>& critical = license ? license->specialQuestionIDs() : noCritical;

    // The answers judged now go to the history in one transaction.
    QRVDatabaseManager::shared().recordAnswersTogether([&] {
        for (const std::shared_ptr<QRVQuestion>& question : m_questionList) {
            if (!question)
                continue;
            // A question judged already (at once, in the instant mode) keeps its state and its one history
            // record; the others are judged now, an empty selection as unanswered. The judging records the
            // answer under the learner's own licence class.
            if (question->userInteractionState != QRVQuestion::UserInteractionState::done)
                question->finishAnswering(true);
            const State state = question->resultState;
            // Each non-null question lands in exactly one of the three counts; every state other
            // than the ones tested counts as correct.
            if (state == State::fail || state == State::missingCorrectOptions)
                ++m_failNum;
            else if (state == State::userNotPick)
                ++m_notSubmitNum;
            else
                ++m_correctNum;
            // Any critical question that is not correct counts, unanswered included.
            if (state != State::correct &&
                std::find(critical.begin(), critical.end(), question->questionID) != critical.end())
                ++m_failSepcialNum;
        }
    });

    // An exam without a licence class has no pass mark, so it can never be passed.
    const bool passed =
        m_failSepcialNum == 0 && license && m_correctNum >= license->examMinimumCorrectCount();
    m_resultState = passed ? QRVExamResultState::passed : QRVExamResultState::failed;
    m_questionStateDict = buildQuestionStateDict();
}

std::shared_ptr<QRVExamResult> QRVExamResult::fromHistory(std::shared_ptr<QRVExam> exam,
                                                          const QRVExamResultRealm& stored) {
    // An unknown stored state gives no result, and callers then treat the exam as not taken.
    const std::optional<QRVExamResultState> state = QRVExamResultState::fromRawValue(stored.resultState);
    if (!state)
        return nullptr;
    std::shared_ptr<QRVExamResult> result(new QRVExamResult());
    result->m_exam = std::move(exam);
    result->m_isLoadingFromHistory = true;
    result->m_resultState = *state;
    result->m_correctNum = stored.correctNum;
    result->m_failNum = stored.failNum;
    result->m_notSubmitNum = stored.notSubmitNum;
    result->m_failSepcialNum = stored.failSepcialNum;
    const QVariant parsed = qk_parseJSONObject(stored.questionStateData);
    // The snapshot is kept only when the JSON is an object; without it, restoreQuestionStates
    // returns false.
    if (parsed.typeId() == QMetaType::QVariantMap)
        result->m_questionStateDict = parsed.toMap();
    return result;
}

QVariantMap QRVExamResult::buildQuestionStateDict() const {
    QVariantMap dict;
    for (const std::shared_ptr<QRVQuestion>& question : m_questionList) {
        if (!question)
            continue;
        QVariantList answers;
        for (qint64 number : question->selectedAnswerNumbers())
            answers.append(number);
        // Keys are question IDs as decimal text; a repeated ID keeps its last entry.
        dict.insert(QString::number(question->questionID),
                    QVariantMap{{kStateKey, qint64(question->resultState)}, {kAnswersKey, answers}});
    }
    return dict;
}

bool QRVExamResult::restoreQuestionStates() {
    if (!m_questionStateDict)
        return false;
    const std::optional<Questions> fetched = QRVDatabaseManager::shared().examQuestions(m_exam.get());
    if (!fetched)
        return false;
    // Any fetched question without a valid entry ends the restore with false.
    for (const std::shared_ptr<QRVQuestion>& question : *fetched) {
        const QVariant entry = m_questionStateDict->value(QString::number(question->questionID));
        if (entry.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap fields = entry.toMap();
        const std::optional<qint64> raw = integerOf(fields.value(kStateKey));
        const std::optional<State> state = raw ? QRVQuestion::resultStateFromRawValue(*raw) : std::nullopt;
        const std::optional<QList<QRVQuestionOptionIndex>> options = optionsOf(fields.value(kAnswersKey));
        if (!state || !options)
            return false;
        question->currentSelectedOption = *options;
        question->resultState = *state;
        question->userInteractionState = QRVQuestion::UserInteractionState::done;
    }
    // The list is replaced only after every question has restored.
    m_questionList = *fetched;
    return true;
}

QRVExamResultRealm QRVExamResult::storedResult() const {
    // A result without an exam stores licence type 0 and exam ID 0.
    return QRVExamResultRealm::make(m_exam ? m_exam->licenseType : 0, m_exam ? m_exam->examID : 0,
                                    m_resultState == QRVExamResultState::passed, m_correctNum, m_failNum,
                                    m_notSubmitNum, m_failSepcialNum, m_questionStateDict);
}
