// Grading a mock-exam attempt by each licence class's rules, the history it writes, and the stored state map
// that brings a fixed exam's result back.
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestionHistory.h"
#include "Exam/ExamTestSupport.h"
#include "QKKit/Foundation/QKJSON.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "support/HistoryRows.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using State = QRVQuestion::ResultState;
using Questions = QRVExamResult::Questions;

// Each test gets its own TestHome and SampleContent, constructed in that order and destroyed in
// reverse order.
class ExamResultTest : public ::testing::Test {
protected:
    TestHome home;
    SampleContent content;

    static std::shared_ptr<QRVExam> examOf(qint64 licenseType) {
        auto exam = std::make_shared<QRVExam>();
        exam->licenseType = licenseType;
        // Every exam built here has ID 1; examOf(0) stands for an exam with no licence class.
        exam->examID = 1;
        return exam;
    }
    // Each question has one right answer, option 2 unless given otherwise.
    static std::shared_ptr<QRVQuestion> question(qint64 id, qint64 answer = 2) {
        auto q = std::make_shared<QRVQuestion>();
        q->questionID = id;
        q->answerList = {answer};
        return q;
    }
    // A null pointer means that class has no record for the question; the tests use bool(record)
    // as "was recorded".
    static std::shared_ptr<QRVQuestionHistory> history(QRVLicenseType license, qint64 id) {
        return QRVDatabaseManager::shared().questionHistory(license, id);
    }
};

// An attempt of the licence's length whose first question is critical: the critical one answered as asked,
// then `right` further right answers, `wrong` wrong ones and the rest left open.
Questions attempt(QRVLicenseType license, std::optional<bool> criticalRight, int right, int wrong) {
    // The critical question comes first. The others take IDs 1, 2, 3 and so on, skipping any ID in
    // the special list, until the licence's exam length is reached. Option 3 is right and option 1
    // is wrong.
    const std::vector<qint64>& critical = license.specialQuestionIDs();
    Questions list;
    auto add = [&list](qint64 id, std::optional<bool> isRight) {
        auto q = std::make_shared<QRVQuestion>();
        q->questionID = id;
        q->answerList = {3};
        if (isRight)
            pick(*q, {*isRight ? 3 : 1});
        list.push_back(q);
    };
    add(critical.front(), criticalRight);
    for (qint64 id = 1; int(list.size()) < license.examQuestionCount(); ++id) {
        if (std::find(critical.begin(), critical.end(), id) != critical.end())
            continue;
        // n counts the non-critical questions added so far. For example, with right = 2 and wrong
        // = 1, the next three are right, right and wrong, and all the rest stay open.
        const int n = int(list.size()) - 1;
        add(id, n < right ? std::optional(true) : n < right + wrong ? std::optional(false) : std::nullopt);
    }
    return list;
}

// The case table is applied to every licence class, with counts derived from that class's own
// length and pass mark.
TEST_F(ExamResultTest, EveryLicenceClassGradesByItsPassMarkAndItsCriticalQuestions) {
    // No learner's class: nothing is written, so the table runs on judging and counting alone.
    SampleContent::storeLicense(std::nullopt);
    struct Case {
        const char* name;
        std::optional<bool> criticalRight;
        int rightDelta; // further right answers, relative to the pass mark less the critical one
        int wrong;
        bool passed;
    };
    const Case cases[] = {
        {"exactly the pass mark", true, 0, 2, true},
        {"one below the pass mark", true, -1, 2, false},
        {"all right but the critical one wrong", false, 99, 0, false},
        {"all right but the critical one open", std::nullopt, 99, 0, false},
    };
    for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
        const int count = license.examQuestionCount();
        const int mark = license.examMinimumCorrectCount();
        for (const Case& c : cases) {
            SCOPED_TRACE(license.shortName().toStdString() + ": " + c.name);
            // The critical question supplies one of the pass mark's answers, hence the minus one.
            // A delta of 99 is capped so that every other question is right. For example, with 35
            // questions and a mark of 32, "exactly the pass mark" gives 31 further right answers,
            // min(2, 3) = 2 wrong, and 1 open.
            const int right = std::min(mark - 1 + c.rightDelta, count - 1);
            const int wrong = std::min(c.wrong, count - 1 - right);
            const Questions list = attempt(license, c.criticalRight, right, wrong);
            ASSERT_EQ(int(list.size()), count);

            auto exam = examOf(license.rawValue());
            const QRVExamResult result(exam, list);
            // `c.criticalRight ? 0 : 1` tests whether a value is present, not what it is: a
            // critical question answered wrong is not open, and only the nullopt case adds one.
            const int open = count - 1 - right - wrong + (c.criticalRight ? 0 : 1);
            EXPECT_EQ(result.resultState() == QRVExamResultState::passed, c.passed);
            // `== true` compares the contained value, so only a critical question answered right
            // adds to the right count. `== false` does the same for the wrong count.
            EXPECT_EQ(result.correctNum(), right + (c.criticalRight == true ? 1 : 0));
            EXPECT_EQ(result.failNum(), wrong + (c.criticalRight == false ? 1 : 0));
            EXPECT_EQ(result.notSubmitNum(), open);
            // The special-fail count is 1 whether the critical question was answered wrong or left
            // open.
            EXPECT_EQ(result.failSepcialNum(), c.criticalRight == true ? 0 : 1);
            EXPECT_FALSE(result.isLoadingFromHistory());
            EXPECT_EQ(result.exam(), exam);
            // Grading marks every question done, the open ones too.
            for (const auto& q : list)
                EXPECT_EQ(q->userInteractionState, QRVQuestion::UserInteractionState::done);
        }
    }
}

// History goes under the learner's class (A1), never under the class of the exam taken (B2).
TEST_F(ExamResultTest, AnswersGoToTheLearnersHistoryOnceAndOpenQuestionsNowhere) {
    // The learner studies A1 and takes a B2 exam: the answers are the learner's.
    SampleContent::storeLicense(QRVLicenseType::motoA1);
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
    // This gives 21 right (critical plus 20) and 5 wrong; position 30 is past them, so it would be
    // open until the pick below.
    Questions list = attempt(b2, true, 20, 5);
    // One answer judged at once (instant mode) before the grading.
    pick(*list[30], {1});
    // Judging position 30 early makes it a sixth wrong answer that already has one record. Grading
    // must not write it again, which is why every record below has learnedCount 1. That gives 21 +
    // 6 answered, leaving 8 open.
    list[30]->finishAnswering(false);
    ASSERT_EQ(history(QRVLicenseType::motoA1, list[30]->questionID)->learnedCount, 1);

    const QRVExamResult result(examOf(b2.rawValue()), list);
    EXPECT_EQ(result.correctNum(), 21);
    EXPECT_EQ(result.failNum(), 6);
    EXPECT_EQ(result.notSubmitNum(), 8);
    int recorded = 0;
    for (const auto& q : list) {
        const bool answered = !q->currentSelectedOption.isEmpty();
        const auto record = history(QRVLicenseType::motoA1, q->questionID);
        EXPECT_EQ(bool(record), answered) << q->questionID;
        if (record) {
            EXPECT_EQ(record->learnedCount, 1) << q->questionID;
            EXPECT_EQ(record->isWrongAnswer, q->resultState == State::fail) << q->questionID;
        }
        EXPECT_FALSE(history(b2, q->questionID)) << q->questionID;
        recorded += answered ? 1 : 0;
    }
    EXPECT_EQ(recorded, 27);
}

TEST_F(ExamResultTest, EdgesOfGrading) {
    SampleContent::storeLicense(QRVLicenseType::otoB2);
    // Nothing to grade: all counts 0, failed, for every class.
    for (const QRVLicenseType& license : QRVLicenseType::allCases()) {
        // An empty attempt yields an empty map rather than no map, and fails for every class.
        const QRVExamResult empty(examOf(license.rawValue()), {});
        EXPECT_EQ(empty.resultState(), QRVExamResultState::failed) << license.shortName().toStdString();
        EXPECT_EQ(empty.correctNum() + empty.failNum() + empty.notSubmitNum() + empty.failSepcialNum(), 0);
        EXPECT_EQ(empty.questionStateDict(), QVariantMap());
    }

    // An exam without a licence class has no pass mark: all right is still failed.
    Questions allRight;
    for (qint64 id = 1; id <= 3; ++id) {
        allRight.push_back(question(id));
        pick(*allRight.back(), {2});
    }
    // Three right answers still fail when the exam has no licence class.
    const QRVExamResult noClass(examOf(0), allRight);
    EXPECT_EQ(noClass.correctNum(), 3);
    EXPECT_EQ(noClass.resultState(), QRVExamResultState::failed);

    // Only the first pick counts; an answer judged before grading (instant mode) keeps its state.
    auto firstWrong = question(50);
    // The answer is 2, so a first pick of 1 makes the question wrong even though 2 follows. The
    // reverse order makes it right, and the history keeps both picks in the order they were made.
    pick(*firstWrong, {1, 2});
    auto firstRight = question(51);
    pick(*firstRight, {2, 1});
    auto judgedEarlier = question(52);
    pick(*judgedEarlier, {4});
    // An answer judged early keeps its verdict and its one record. The later pick of 2 changes
    // neither, and grading adds no second learned count.
    judgedEarlier->finishAnswering(false);
    ASSERT_EQ(history(QRVLicenseType::otoB2, 52)->learnedCount, 1);
    pick(*judgedEarlier, {2}); // a change after judging does not count
    const QRVExamResult mixed(examOf(QRVLicenseType::otoB2), {firstWrong, firstRight, judgedEarlier});
    EXPECT_EQ(firstWrong->resultState, State::fail);
    EXPECT_EQ(firstRight->resultState, State::correct);
    EXPECT_EQ(judgedEarlier->resultState, State::fail);
    EXPECT_EQ(mixed.failNum(), 2);
    EXPECT_EQ(mixed.correctNum(), 1);
    EXPECT_EQ(history(QRVLicenseType::otoB2, 52)->learnedCount, 1);
    EXPECT_EQ(history(QRVLicenseType::otoB2, 50)->lastAnswers, QList<qint64>({1, 2}));

    // With no licence chosen the attempt is judged and counted, but nothing is written.
    SampleContent::storeLicense(std::nullopt);
    // With no class chosen, the question is judged right but no class gets a record for ID 60.
    auto unrecorded = question(60);
    pick(*unrecorded, {2});
    const QRVExamResult noLearner(examOf(QRVLicenseType::otoB2), {unrecorded});
    EXPECT_EQ(noLearner.correctNum(), 1);
    for (const QRVLicenseType& license : QRVLicenseType::allCases())
        EXPECT_FALSE(history(license, 60));
}

// The first fixed B2 exam of the sample content, its questions answered: right, wrong with two picks in
// reverse order, open, and the rest right.
struct TakenExam {
    // The exam is null when the sample content has no B2 exam, and the tests assert on it before
    // going on.
    std::shared_ptr<QRVExam> exam;
    Questions questions;
};
TakenExam takeFirstB2Exam() {
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    const auto exams = db.exams(QRVLicenseType::otoB2);
    EXPECT_FALSE(exams.empty());
    if (exams.empty())
        return {};
    TakenExam taken{exams.front(), db.examQuestions(exams.front().get()).value_or(Questions{})};
    EXPECT_EQ(int(taken.questions.size()), 35);
    for (std::size_t i = 0; i < taken.questions.size(); ++i) {
        QRVQuestion& q = *taken.questions[i];
        // Position 1 gets two different picks, 4 first and then a lower option, so picking order
        // is the reverse of sorted order. Position 2 stays open.
        if (i == 1)
            pick(q, {4, wrongOption(q) == 4 ? 3 : wrongOption(q)});
        else if (i != 2)
            pick(q, {rightOption(q)});
    }
    return taken;
}

TEST_F(ExamResultTest, TheStoredStateMapRoundTripsExactly) {
    SampleContent::storeLicense(QRVLicenseType::otoB2);
    const TakenExam taken = takeFirstB2Exam();
    ASSERT_TRUE(taken.exam);
    const QRVExamResult graded(taken.exam, taken.questions);
    ASSERT_TRUE(graded.questionStateDict());

    // {"<question>": {"state": 0..3, "anws": [1..4]}}, one entry per question, picks in picking order.
    const QVariantMap& dict = *graded.questionStateDict();
    ASSERT_EQ(dict.size(), 35);
    for (const auto& q : taken.questions) {
        const QVariantMap entry = dict.value(QString::number(q->questionID)).toMap();
        EXPECT_EQ(entry.keys(), QStringList({"anws", "state"}));
        EXPECT_EQ(entry.value("state").toLongLong(), qint64(q->resultState));
        QVariantList answers;
        for (qint64 n : q->selectedAnswerNumbers())
            answers << n;
        // Answers are stored in picking order, so position 1's entry lists 4 before its second
        // pick.
        EXPECT_EQ(entry.value("anws").toList(), answers);
    }

    QRVDatabaseManager::shared().saveExamResult(graded.storedResult());
    const auto stored = QRVDatabaseManager::shared().examResult(taken.exam.get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->resultState, graded.resultState().rawValue());
    const auto read = QRVExamResult::fromHistory(taken.exam, *stored);
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->isLoadingFromHistory());
    // A result read from history has its counts and its map but no questions until
    // restoreQuestionStates() rebuilds them.
    EXPECT_TRUE(read->questionList().empty());
    EXPECT_EQ(read->questionStateDict(), graded.questionStateDict());
    EXPECT_EQ(
        std::tuple(read->correctNum(), read->failNum(), read->notSubmitNum(), read->failSepcialNum()),
        std::tuple(graded.correctNum(), graded.failNum(), graded.notSubmitNum(), graded.failSepcialNum()));

    // Restoring puts the states onto fresh questions, each selection sorted.
    ASSERT_TRUE(read->restoreQuestionStates());
    ASSERT_EQ(read->questionList().size(), taken.questions.size());
    for (std::size_t i = 0; i < taken.questions.size(); ++i) {
        const QRVQuestion& before = *taken.questions[i];
        const QRVQuestion& after = *read->questionList()[i];
        EXPECT_NE(&before, &after);
        EXPECT_EQ(after.questionID, before.questionID);
        EXPECT_EQ(after.resultState, before.resultState);
        EXPECT_EQ(after.userInteractionState, QRVQuestion::UserInteractionState::done);
        QList<qint64> sorted = before.selectedAnswerNumbers();
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(after.selectedAnswerNumbers(), sorted);
    }
}

// Grading writes the answers together; the history ends as if each question had been answered on its own.
TEST_F(ExamResultTest, GradingRecordsWhatAnsweringOneByOneRecords) {
    // Each case runs twice on cleared history, once graded and once with every question finished
    // on its own, and both runs must leave the same history rows. Only position 2 is open, so 34
    // rows appear unless an earlier answer already gave it one.
    SampleContent::storeLicense(QRVLicenseType::otoB2);
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    struct Case {
        const char* name;
        std::vector<std::pair<std::size_t, bool>> earlier; // a question of the exam, answered wrong or not
        std::optional<std::size_t> judgedAtOnce;
        std::size_t records; // the exam's one open question has a record only when answered before
    };
    const Case cases[] = {
        {"fresh history", {}, std::nullopt, 34},
        {"earlier answers, one to the open question",
         {{0, true}, {0, true}, {1, false}, {2, true}, {3, true}, {5, false}},
         std::nullopt,
         35},
        {"an answer judged at once", {{4, true}}, 4, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto run = [&](bool graded) {
            EXPECT_TRUE(db.clearAllHistory());
            const TakenExam taken = takeFirstB2Exam();
            for (const auto& [index, wrong] : c.earlier) {
                const QRVQuestion& q = *taken.questions.at(index);
                // Earlier answers are written straight into the history before the exam, to show
                // that grading adds to existing records the same way single answering does.
                db.recordAnswer(QRVLicenseType::otoB2, &q, wrong,
                                QList<qint64>{wrong ? wrongOption(q) : rightOption(q)});
            }
            if (c.judgedAtOnce)
                taken.questions.at(*c.judgedAtOnce)->finishAnswering(false);
            // Finishing each question with true is the one-by-one path, and grading must match it
            // row for row. The early judging above uses false, the same call as the instant-mode
            // answer in the grading-edges test.
            if (graded)
                QRVExamResult(taken.exam, taken.questions);
            else
                for (const auto& q : taken.questions)
                    q->finishAnswering(true);
            return historyRows();
        };
        const std::vector<HistoryRow> oneByOne = run(false);
        EXPECT_EQ(oneByOne.size(), c.records);
        EXPECT_EQ(run(true), oneByOne);
    }
}

// A single bad entry for position 5 makes restoring refuse the whole map and leave no questions,
// yet the counts read back still equal the graded ones.
TEST_F(ExamResultTest, ABadStoredMapIsRefusedButItsCountsStillRead) {
    SampleContent::storeLicense(QRVLicenseType::otoB2);
    const TakenExam taken = takeFirstB2Exam();
    ASSERT_TRUE(taken.exam);
    const QRVExamResult graded(taken.exam, taken.questions);
    const QString key = QString::number(taken.questions[5]->questionID);
    // An invalid QVariant leaves out that key, which is how the "no state" and "no answers" cases
    // are built.
    const auto entry = [](const QVariant& state, const QVariant& answers) {
        QVariantMap e;
        if (state.isValid())
            e.insert("state", state);
        if (answers.isValid())
            e.insert("anws", answers);
        return QVariant(e);
    };
    struct Bad {
        const char* name;
        QVariant entry; // invalid: the question's entry is left out
    };
    // Bad values are: a state outside 0 to 3 or not an integer, an answer outside 1 to 4, answers
    // that are not a list, an entry that is not a map, or a missing entry.
    const Bad bads[] = {
        {"state 4", entry(4, QVariantList{1})},
        {"state -1", entry(-1, QVariantList{1})},
        {"state as text", entry("3", QVariantList{1})},
        {"state as fraction", entry(2.5, QVariantList{1})},
        {"no state", entry({}, QVariantList{1})},
        {"answer 0", entry(2, QVariantList{0})},
        {"answer 5", entry(2, QVariantList{1, 5})},
        {"answers as text", entry(2, "1")},
        {"no answers", entry(2, {})},
        {"entry not a map", QVariantList{2}},
        {"entry missing", {}},
    };
    for (const Bad& bad : bads) {
        SCOPED_TRACE(bad.name);
        QVariantMap dict = *graded.questionStateDict();
        if (bad.entry.isValid())
            dict.insert(key, bad.entry);
        else
            dict.remove(key);
        QRVExamResultRealm row = graded.storedResult();
        // The edited map is turned back into JSON text, because the stored row carries the map as
        // text.
        row.questionStateData = qk_parseJSONString(dict);
        ASSERT_TRUE(row.questionStateData);
        const auto read = QRVExamResult::fromHistory(taken.exam, row);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->correctNum(), graded.correctNum());
        EXPECT_FALSE(read->restoreQuestionStates());
        EXPECT_TRUE(read->questionList().empty());
    }

    // A text that is no JSON object leaves no map; a verdict other than failed or passed gives no result.
    for (const std::optional<QString>& text :
         {std::optional<QString>(), std::optional<QString>("not json"), std::optional<QString>("[1,2]")}) {
        // No text, text that is not JSON, and a JSON array all still give a result, but one with
        // no map that cannot be restored.
        QRVExamResultRealm row = graded.storedResult();
        row.questionStateData = text;
        const auto read = QRVExamResult::fromHistory(taken.exam, row);
        ASSERT_TRUE(read);
        EXPECT_FALSE(read->questionStateDict());
        EXPECT_FALSE(read->restoreQuestionStates());
    }
    // These two verdicts must give no result at all.
    for (qint64 verdict : {0, 3}) {
        QRVExamResultRealm row = graded.storedResult();
        row.resultState = verdict;
        EXPECT_FALSE(QRVExamResult::fromHistory(taken.exam, row)) << verdict;
    }
}

} // namespace
