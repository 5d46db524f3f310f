// Grading a 45-question mock exam (licence class D): judging, counting and the state map alone; the same with
// the learner's history written for each answer; the 45 history writes that grading makes, each on its own,
// and a single one, for comparison; and storing the result and restoring its states, as the exam list
// reopens it.
#include "Data/QRVAppNames.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Scenes/Exam/QRVExamResult.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QRVLicenseType kLicense = QRVLicenseType::otoD;

struct Attempt {
    std::shared_ptr<QRVExam> exam;
    QRVExamResult::Questions fetched;
};

const Attempt& attempt() {
    static const Attempt a = [] {
        Attempt made;
        const auto exams = QRVDatabaseManager::shared().exams(kLicense);
        if (exams.empty())
            return made;
        made.exam = exams.front();
        made.fetched =
            QRVDatabaseManager::shared().examQuestions(made.exam.get()).value_or(QRVExamResult::Questions{});
        return made;
    }();
    return a;
}

// Fresh copies of the exam's questions, answered as a learner might: most right, some wrong, a few open.
QRVExamResult::Questions answered() {
    QRVExamResult::Questions list;
    int i = 0;
    for (const auto& q : attempt().fetched) {
        auto copy = std::make_shared<QRVQuestion>(*q);
        const qint64 right = copy->answerList.value(0, 1);
        if (i % 9 == 4)
            copy->currentSelectedOption = {static_cast<QRVQuestionOptionIndex>(right % 4 + 1)};
        else if (i % 11 != 7)
            copy->currentSelectedOption = {static_cast<QRVQuestionOptionIndex>(right)};
        list.push_back(std::move(copy));
        ++i;
    }
    return list;
}

void storeLicense(std::optional<QRVLicenseType> license) {
    QRVDatabaseManager::shared().setConfiguration(
        QRVConfiguration(license ? QVariant(license->rawValue()) : QVariant(),
                         QRVConfiguration::ConfigurationType::licenseIsLearning, true));
}

bool ready(benchmark::State& state) {
    if (attempt().fetched.size() != 45) {
        state.SkipWithError("no 45-question exam of class D in the bundle");
        return false;
    }
    return true;
}

void gradeLoop(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QRVExamResult::Questions list = answered();
        state.ResumeTiming();
        QRVExamResult result(attempt().exam, std::move(list));
        benchmark::DoNotOptimize(result.correctNum());
    }
}

// No licence chosen: nothing is written.
void BM_GradeExam45_NoHistory(benchmark::State& state) {
    if (!ready(state))
        return;
    storeLicense(std::nullopt);
    gradeLoop(state);
}
BENCHMARK(BM_GradeExam45_NoHistory)->Unit(benchmark::kMicrosecond);

// As in the app: each answered question is one history write.
void BM_GradeExam45_WithHistory(benchmark::State& state) {
    if (!ready(state))
        return;
    storeLicense(kLicense);
    gradeLoop(state);
}
BENCHMARK(BM_GradeExam45_WithHistory)->Unit(benchmark::kMicrosecond);

// The history writes of that grading on their own.
void BM_HistoryWrites45(benchmark::State& state) {
    if (!ready(state))
        return;
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    for (auto _ : state) {
        state.PauseTiming();
        QRVExamResult::Questions list = answered();
        state.ResumeTiming();
        for (const auto& q : list) {
            if (q->currentSelectedOption.isEmpty())
                continue;
            q->evaluateResult();
            db.recordAnswer(kLicense, q.get(), q->resultState != QRVQuestion::ResultState::correct,
                            q->selectedAnswerNumbers());
        }
    }
}
BENCHMARK(BM_HistoryWrites45)->Unit(benchmark::kMicrosecond);

// The least that grading with the history can cost: one transaction that changes one record.
void BM_HistoryOneWrite(benchmark::State& state) {
    if (!ready(state))
        return;
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    const QRVQuestion* question = attempt().fetched.front().get();
    for (auto _ : state)
        db.recordAnswer(kLicense, question, false, QList<qint64>{1});
}
BENCHMARK(BM_HistoryOneWrite)->Unit(benchmark::kMicrosecond);

// Storing the graded result, reading it back and restoring its states onto fresh questions.
void BM_StoreAndRestore45(benchmark::State& state) {
    if (!ready(state))
        return;
    storeLicense(std::nullopt);
    const QRVExamResult graded(attempt().exam, answered());
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    for (auto _ : state) {
        db.saveExamResult(graded.storedResult());
        const auto stored = db.examResult(attempt().exam.get());
        const auto read = stored ? QRVExamResult::fromHistory(attempt().exam, *stored) : nullptr;
        if (!read || !read->restoreQuestionStates()) {
            state.SkipWithError("restoring failed");
            return;
        }
        benchmark::DoNotOptimize(read->questionList().size());
    }
}
BENCHMARK(BM_StoreAndRestore45)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QRVConfigurationManager::setSessionCounting(1);
    QRVDatabaseManager::shared().prepareDatabaseDirectories();
    QRVDatabaseManager::shared().setUpDatabases();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
