// Recounting the learning dashboard for B2 (600 questions) with a full history, against the bare count
// statements the same figures need; the first count of a dashboard, and counting through the manager's
// record lists, for comparison.
#include "Data/QRVAppNames.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVQuestionType.h"
#include "Platform/ObjectStore/Database.h"
#include "Scenes/Dashboard/QRVLearningDashboardCounter.h"
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"

#include <QCoreApplication>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

namespace {

namespace store = platform::store;
using store::Predicate;

// B2 and the 600-question bank go together here: fillHistory expects exactly 600 B2 questions, and
// bareCounts reads the bank-600 question and history files directly, so changing one of these
// means checking those as well.
const QRVLicenseType kLicense = QRVLicenseType::otoB2;
const QRVQuestionBank kBank = QRVQuestionBank::bank600;

// Equality on a named integer field, used for licenseType and questionType.
Predicate equalInt(const char* field, qint64 value) {
    return Predicate::equal(QString::fromLatin1(field), store::Value(value));
}

// Field greater than zero; a positive learnedCount marks a history record as learned, a positive
// wrongCount as answered wrong at least once.
Predicate positive(const char* field) {
    return Predicate::compare(QString::fromLatin1(field), Predicate::Op::Greater, store::Value(qint64(0)));
}

// Every question of B2 answered once, every fourth one wrong; every exam finished, every third one failed.
bool fillHistory() {
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    // No question type given, so the whole B2 list comes back; recountThroughLists passes a type
    // to narrow it.
    const auto questions = manager.questions(kLicense, std::nullopt);
    // Any other count means the figures would not describe the intended history, and main then
    // stops before any benchmark runs.
    if (!questions || questions->size() != 600)
        return false;
    int n = 0;
    for (const auto& question : *questions) {
        // Indexes 0, 4, 8 and so on are wrong, which gives 150 wrong answers out of 600; a wrong
        // answer records option 2, a right one option 1.
        const bool wrong = n++ % 4 == 0;
        manager.recordAnswer(kLicense, question.get(), wrong, QList<qint64>{wrong ? 2 : 1});
    }
    int e = 0;
    for (const auto& exam : manager.exams(kLicense)) {
        // Exams 0, 3, 6 and so on are stored as failed, so about a third of the results count as
        // failed and the rest as passed.
        const bool failed = e++ % 3 == 0;
        manager.saveExamResult(QRVExamResultRealm::make(exam->licenseType, exam->examID, !failed,
                                                        failed ? 20 : 33, failed ? 15 : 2, 0, 0,
                                                        QVariantMap{}));
    }
    // The fill counts as done only when there are 600 learned history records, one for each
    // question answered.
    return manager.learnedQuestionHistories(kLicense, std::nullopt)->size() == 600;
}

// The figures the dashboard shows, each one count statement, wrong answers counted on the history alone.
qint64 bareCounts() {
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    // Both stores are dereferenced without a check; main has already confirmed that both are open
    // before the benchmarks start.
    const store::Database& questions = *manager._realmQuestion600;
    const store::Database& history = *manager._realmLicensePracticeHistory600;
    const QString question = QRVQuestion::storedClass().className();
    const QString record = QRVQuestionHistory::storedClass().className();
    const auto licence = QRVDatabaseManager::licensePredicate(kLicense);
    // Question rows are narrowed by the licence's own predicate when it has one; without one, the
    // count covers every question in the file.
    const auto withLicence = [&licence](std::vector<Predicate> parts) {
        if (licence)
            parts.push_back(*licence);
        return Predicate::allOf(std::move(parts));
    };
    // History records are narrowed differently: by the licence's raw value in licenseType and a
    // positive learnedCount.
    const auto learned = [](std::vector<Predicate> parts) {
        parts.push_back(equalInt("licenseType", kLicense.rawValue()));
        parts.push_back(positive("learnedCount"));
        return Predicate::allOf(std::move(parts));
    };
    const std::vector<qint64>& special = kLicense.specialQuestionIDs();
    // Predicate::in takes a QList, so the special IDs are copied into one.
    const QList<qint64> specialList(special.begin(), special.end());

    // The total is only a check value: runAgainstBare needs it to be positive, and returning it
    // keeps the counts from being dropped.
    qint64 sum = questions.count(question, withLicence({}));
    sum += history.count(record, learned({}));
    sum += history.count(record, learned({positive("wrongCount")}));
    sum += history.count(record, learned({Predicate::in(QStringLiteral("questionID"), specialList)}));
    sum += history.count(
        record, learned({positive("wrongCount"), Predicate::in(QStringLiteral("questionID"), specialList)}));
    // For each type there are three counts: its questions, its learned records and its wrong
    // records.
    for (QRVQuestionType type : QRVQuestionType::availableTypes(kBank, kLicense)) {
        sum += questions.count(question, withLicence({equalInt("questionType", type.rawValue())}));
        sum += history.count(record, learned({equalInt("questionType", type.rawValue())}));
        sum += history.count(record,
                             learned({equalInt("questionType", type.rawValue()), positive("wrongCount")}));
    }
    sum += manager.examCount(kLicense);
    sum += manager.examResultCount(kLicense, false);
    sum += manager.examResultCount(kLicense, true);
    return sum;
}

// Totals the summary's three figures, the special group's two and three for each item. It does not
// include the exam counts that bareCounts adds, so the two totals are not expected to match.
qint64 sumOf(const QRVLearningDashboardCounter::Result& result) {
    qint64 sum = result.summary->questionCount + result.summary->learnedCount + result.summary->wrongCount +
                 result.special->learnedCount + result.special->wrongCount;
    for (const auto& item : result.items)
        sum += item->questionCount + item->learnedCount + item->wrongCount;
    return sum;
}

// The dashboard's counter lives as long as the screen: every appearance after the first.
qint64 dashboardRecount() {
    // The counter is static, so it is built once and reused by every iteration; anything it keeps
    // between calls carries over.
    static QRVLearningDashboardCounter counter;
    return sumOf(counter.count(kLicense, kBank));
}

// The first appearance also reads which questions the content holds.
qint64 dashboardFirstCount() {
    // A fresh counter on every call, so each iteration pays for a first count.
    QRVLearningDashboardCounter counter;
    return sumOf(counter.count(kLicense, kBank));
}

// The same figures through the manager's lists of records, as a straightforward reading would count them.
qint64 recountThroughLists() {
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    // An absent list counts as zero.
    const auto sizeOf = [](const auto& list) { return list ? qint64(list->size()) : 0; };
    qint64 sum = sizeOf(manager.questions(kLicense, std::nullopt));
    const auto histories = manager.learnedQuestionHistories(kLicense, std::nullopt);
    sum += sizeOf(histories);
    const auto wrong = manager.wrongQuestionIDs(kLicense, std::nullopt);
    // The wrong IDs are loaded as whole questions only to be counted.
    sum += sizeOf(manager.questions(wrong));
    const std::vector<qint64>& special = kLicense.specialQuestionIDs();
    const QSet<qint64> specialSet(special.begin(), special.end());
    for (const auto& history : *histories)
        sum += specialSet.contains(history->questionID) ? 1 : 0;
    // An absent wrong list gives an empty loop.
    for (qint64 id : wrong.value_or(QList<qint64>{}))
        sum += specialSet.contains(id) ? 1 : 0;
    for (QRVQuestionType type : QRVQuestionType::availableTypes(kBank, kLicense)) {
        sum += sizeOf(manager.questions(kLicense, type));
        sum += sizeOf(manager.learnedQuestionHistories(kLicense, type));
        sum += sizeOf(manager.questions(manager.wrongQuestionIDs(kLicense, type)));
    }
    return sum;
}

using Timed = std::function<qint64()>;

// Times one call on the steady clock and hands its result back through answer; DoNotOptimize keeps
// that result in use.
double microseconds(const Timed& run, qint64& answer) {
    const auto start = std::chrono::steady_clock::now();
    answer = run();
    benchmark::DoNotOptimize(answer);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// The two runs alternate inside one loop, so that a busy machine slows both alike.
void runAgainstBare(benchmark::State& state, const Timed& measured) {
    double measuredTotal = 0, bareTotal = 0;
    for (auto _ : state) {
        qint64 a = 0, b = 0;
        // Within each iteration the measured run goes first, then the bare counts.
        measuredTotal += microseconds(measured, a);
        bareTotal += microseconds(bareCounts, b);
        // A total of zero means nothing was counted; the run is marked as failed but the loop goes
        // on.
        if (a <= 0 || b <= 0)
            state.SkipWithError("a run counted nothing");
    }
    // Means are taken per iteration. The ratio is measured over bare, so 3 ms against 1 ms gives
    // 3; it is 0 when bare took no time.
    state.counters["measured_us"] = measuredTotal / double(state.iterations());
    state.counters["bare_us"] = bareTotal / double(state.iterations());
    state.counters["ratio"] = bareTotal > 0 ? measuredTotal / bareTotal : 0;
}

void BM_DashboardRecount(benchmark::State& state) {
    runAgainstBare(state, dashboardRecount);
}
BENCHMARK(BM_DashboardRecount)->Unit(benchmark::kMillisecond);

void BM_DashboardFirstCount(benchmark::State& state) {
    runAgainstBare(state, dashboardFirstCount);
}
BENCHMARK(BM_DashboardFirstCount)->Unit(benchmark::kMillisecond);

void BM_RecountThroughLists(benchmark::State& state) {
    runAgainstBare(state, recountThroughLists);
}
BENCHMARK(BM_RecountThroughLists)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    QCoreApplication app(argc, argv);
    QTemporaryDir home;
    // The app's home is pointed at a temporary directory, so the history starts empty on every
    // run.
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QRVConfigurationManager::setSessionCounting(1);
    QRVDatabaseManager& manager = QRVDatabaseManager::shared();
    manager.prepareDatabaseDirectories();
    manager.setUpDatabases();
    // The history is filled once, before the benchmarks start, so all three benchmarks count the
    // same records.
    if (!manager._realmQuestion600 || !manager._realmLicensePracticeHistory600 || !fillHistory()) {
        fprintf(stderr, "The sample bundle or the history file did not open.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Runs before the temporary home is removed at the end of main.
    manager.resetForTesting();
    return 0;
}
