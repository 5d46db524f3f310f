// Answering a question on the learning pager: from the tap on an option to the page rebuilt with the verdict
// rows (judging and the write to the learner history included), against rebuilding the same judged page with
// no write. The page is a sign question of the sample content with a picture, an explanation and three signs,
// shown at the phone size. Then a frame of that judged page, its rows with the layer's round corners (the
// options and the explanation box): the page's list repainted as it stands, and scrolled a step a frame to its
// end and back (a time per pass; "frames" counts its frames), each beside the same page cut by hard masks
// (bench/HardMask.h); the goal is within 1.1x of the mask. On a busy machine count instructions instead, e.g.
//   valgrind --tool=callgrind --toggle-collect='QWidget::repaint()'
//       --toggle-collect='platform::ui::ScrollView::setContentOffset*'
//       LearningAnswerBench --benchmark_filter=JudgedPageScroll_HardMask
// and divide the total by the number of repaint calls. Run: build/bin/LearningAnswerBench
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVAppNames.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "HardMask.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using Mode = QRVQuestionLearningMasterViewController::UsingMode;
constexpr QRVQuestionOptionIndex kWrongOption = QRVQuestionOptionIndex::option_4;

QRVQuestionLearningMasterViewController* g_pager = nullptr;

QRVQuestionDetailViewController* page() {
    const auto pages = g_pager->pageViewController->viewControllers();
    return pages.isEmpty() ? nullptr : qobject_cast<QRVQuestionDetailViewController*>(pages.first());
}

// The run loop between two taps: layout, painting and deferred deletions happen here, outside the figures.
void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The question as a fresh query gives it, and the page drawn for it.
QRVQuestionTableViewCell* openQuestion(QRVQuestionDetailViewController* p) {
    const auto q = p->question();
    q->userInteractionState = QRVQuestion::UserInteractionState::doing;
    q->currentSelectedOption.clear();
    q->resultState = QRVQuestion::ResultState::userNotPick;
    p->qk_reloadData(true);
    return qobject_cast<QRVQuestionTableViewCell*>(p->tableView()->cellForRow({0, 0}));
}

void BM_TapToVerdictWithHistoryWrite(benchmark::State& state) {
    QRVQuestionDetailViewController* p = page();
    for (auto _ : state) {
        state.PauseTiming();
        QRVQuestionTableViewCell* cell = openQuestion(p);
        settle();
        state.ResumeTiming();
        cell->optionView(kWrongOption)->handleTap();
    }
    if (p->tableView()->numberOfRows(0) != 6)
        state.SkipWithError("the verdict rows did not appear");
}

void BM_RebuildJudgedPageWithoutWrite(benchmark::State& state) {
    QRVQuestionDetailViewController* p = page();
    openQuestion(p)->optionView(kWrongOption)->handleTap();
    for (auto _ : state) {
        state.PauseTiming();
        settle();
        state.ResumeTiming();
        p->qk_reloadData(true);
    }
    if (p->tableView()->numberOfRows(0) != 6)
        state.SkipWithError("the verdict rows are missing");
}

// The same change of the page as a tap makes (an open question judged, the verdict rows added), with the
// judging done in memory and nothing written: the tap's figure over this one is the price of the write.
void BM_SamePageToVerdictWithoutWrite(benchmark::State& state) {
    QRVQuestionDetailViewController* p = page();
    for (auto _ : state) {
        state.PauseTiming();
        openQuestion(p);
        const auto q = p->question();
        settle();
        state.ResumeTiming();
        q->currentSelectedOption = {kWrongOption};
        q->evaluateResult();
        q->userInteractionState = QRVQuestion::UserInteractionState::done;
        p->qk_reloadData(true);
    }
    if (p->tableView()->numberOfRows(0) != 6)
        state.SkipWithError("the verdict rows did not appear");
}

// Where the difference goes: the write transaction alone.
void BM_HistoryWriteAlone(benchmark::State& state) {
    const auto q = page()->question();
    for (auto _ : state)
        QRVDatabaseManager::shared().recordAnswer(QRVLicenseType::otoB2, q.get(), true, QList<qint64>{4});
}

// A brisk scroll: 2400 points a second at 60 frames.
constexpr qreal kScrollStep = 40;

// The page's list drawn as it stands, or (scrolled) a step at a time from its top to its end and back, one
// frame a step: the same frames in every iteration.
void judgedPageFrames(benchmark::State& state, bool mask, bool scroll) {
    QRVQuestionDetailViewController* p = page();
    openQuestion(p)->optionView(kWrongOption)->handleTap();
    settle();
    platform::ui::TableView* table = p->tableView();
    QList<QPointer<platform::ui::Layer>> cut;
    const auto frame = [&] {
        // Rows that came into sight are cut too: outside the figures, and the same pause for both.
        state.PauseTiming();
        if (mask)
            cutWithMasks(table, &cut);
        state.ResumeTiming();
        table->viewport()->repaint();
    };
    qint64 frames = 0;
    for (auto _ : state) {
        if (!scroll) {
            frame();
            ++frames;
            continue;
        }
        for (const qreal step : {kScrollStep, -kScrollStep}) {
            for (QPointF before(-1, -1); table->contentOffset() != before;) {
                before = table->contentOffset();
                table->setContentOffset(before + QPointF(0, step));
                frame();
                ++frames;
            }
        }
    }
    state.counters["frames"] = benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    restoreCorners(cut);
    table->setContentOffset(QPointF(0, 0));
    settle();
    if (table->numberOfRows(0) != 6)
        state.SkipWithError("the verdict rows are missing");
}

void BM_JudgedPageRepaint_LayerCorners(benchmark::State& state) {
    judgedPageFrames(state, false, false);
}
void BM_JudgedPageRepaint_HardMask(benchmark::State& state) {
    judgedPageFrames(state, true, false);
}
void BM_JudgedPageScroll_LayerCorners(benchmark::State& state) {
    judgedPageFrames(state, false, true);
}
void BM_JudgedPageScroll_HardMask(benchmark::State& state) {
    judgedPageFrames(state, true, true);
}

BENCHMARK(BM_TapToVerdictWithHistoryWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_SamePageToVerdictWithoutWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_RebuildJudgedPageWithoutWrite)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_HistoryWriteAlone)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_JudgedPageRepaint_LayerCorners)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_JudgedPageRepaint_HardMask)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_JudgedPageScroll_LayerCorners)->Unit(benchmark::kMicrosecond)->MinTime(2.0);
BENCHMARK(BM_JudgedPageScroll_HardMask)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("TARVELA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    platform::ui::Animation::setEnabled(false);

    const QRVLicenseType license = QRVLicenseType::otoB2;
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    db.setConfiguration(QRVConfiguration(qlonglong(license.rawValue()),
                                         QRVConfiguration::ConfigurationType::licenseIsLearning));
    db.prepareDatabaseDirectories();
    db.setUpDatabases();

    const QRVStoryboard learning(QRVStoryboard::learning);
    learning.registerScreen<QRVQuestionDetailViewController>();
    learning.registerScreen<QRVQuestionLearningMasterViewController>();
    platform::ui::Window window;
    window.makeKeyAndVisible();
    auto navigation =
        std::make_unique<platform::ui::NavigationController>(std::make_unique<QKViewController>());
    platform::ui::NavigationController* nav = navigation.get();
    window.setRootViewController(std::move(navigation));
    QRVGUIManager::showQuestionLearning(
        Mode::learningNormal, 0, std::nullopt, nullptr, license, QRVQuestionType::bienBao, 1000,
        std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                     nav->topViewController(), std::nullopt));
    QCoreApplication::processEvents();
    g_pager = qobject_cast<QRVQuestionLearningMasterViewController*>(nav->topViewController());
    if (!g_pager || !page() || !page()->question()) {
        std::fprintf(stderr, "The pager did not open on the sample content (is bin/Bundle built?)\n");
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    window.setRootViewController(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
