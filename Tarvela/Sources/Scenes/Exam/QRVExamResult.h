#pragma once

#include "Data/QRVExamResultState.h"

#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class QRVExam;
class QRVExamResultRealm;
class QRVQuestion;

// One graded mock-exam attempt: the exam, its questions with their answer states, the four counts, the
// verdict and the per-question state map that is stored with a fixed exam's result. Made either by grading
// an attempt that just ended, or from the stored result of a fixed exam. Main thread only.
class QRVExamResult {
public:
    using Questions = std::vector<std::shared_ptr<QRVQuestion>>;

    // Grades the attempt: every open question is judged (its answer goes to the learner's history when the
    // learner has a licence class), then counted, then the verdict and the state map are made.
    QRVExamResult(std::shared_ptr<QRVExam> exam, Questions questionList);
    // The stored result of a fixed exam; null when its result state is neither failed nor passed.
    static std::shared_ptr<QRVExamResult> fromHistory(std::shared_ptr<QRVExam> exam,
                                                      const QRVExamResultRealm& stored);

    const std::shared_ptr<QRVExam>& exam() const { return m_exam; }
    const Questions& questionList() const { return m_questionList; }
    bool isLoadingFromHistory() const { return m_isLoadingFromHistory; }
    QRVExamResultState resultState() const { return m_resultState; }
    qint64 correctNum() const { return m_correctNum; }
    qint64 failNum() const { return m_failNum; }
    qint64 notSubmitNum() const { return m_notSubmitNum; }
    qint64 failSepcialNum() const { return m_failSepcialNum; }
    const std::optional<QVariantMap>& questionStateDict() const { return m_questionStateDict; }

    // {"<questionID>": {"state": 0..3, "anws": [1..4, ...]}} of questionList, in selection order.
    QVariantMap buildQuestionStateDict() const;
    // Puts the stored states back onto freshly fetched questions of the exam; false (questionList
    // unchanged) when the map is absent, the exam has no questions or any entry is missing or malformed.
    bool restoreQuestionStates();
    // The row that stores this result (fixed exams only are stored).
    QRVExamResultRealm storedResult() const;

private:
    QRVExamResult() = default;

    std::shared_ptr<QRVExam> m_exam;
    Questions m_questionList;
    bool m_isLoadingFromHistory = false;
    QRVExamResultState m_resultState = QRVExamResultState::failed;
    qint64 m_correctNum = 0;
    qint64 m_failNum = 0;
    qint64 m_notSubmitNum = 0;
    qint64 m_failSepcialNum = 0;
    std::optional<QVariantMap> m_questionStateDict;
};
