// What round corners cost. Repainting the question page's answers (four option views and the explanation
// box, each rounded, in a shown window of the phone's size) with the layer's corners as the app draws them,
// side by side with an all-or-nothing mask cut along the same shape, the yardstick; the goal is within 1.1x
// of the mask. On a busy machine the times scatter: count instructions instead, e.g.
//   valgrind --tool=callgrind --toggle-collect='QWidget::repaint()'
//       RoundCornerBench --benchmark_filter=Repaint_HardMask --benchmark_min_time=3
// and divide the total by the number of repaint calls. Then the peak memory of a process showing a comment
// thread (30 comments, each with a round avatar and a rounded text box) as a multiple of a bare Qt window's
// (bench/StartupBareWindow), both started the same way, shown at once and after a learner's walk through the
// sign browser's first three lists (each scrolled to its end, then the browser closed, so only what the
// process kept of them is left); the goal is at most 2x for both.
#include "Common/QRVStoryboard.h"
#include "Data/QRVAppNames.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestionOption.h"
#include "HardMask.h"
#include "Managers/QRVComment.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PageViewController.h"
#include "Platform/UI/SwipeTabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/Window.h"
#include "QKKit/Base/QKViewController.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

const QString kOptions[] = {
    QStringLiteral("Phần mặt đường và lề đường."),
    QStringLiteral("Phần đường xe chạy, phần đường dành cho người đi bộ và các công trình phụ trợ khác trên "
                   "đường như dải phân cách, vạch kẻ đường, cọc tiêu, tường bảo vệ."),
    QStringLiteral("Phần đường xe chạy để đảm bảo an toàn giao thông."),
    QStringLiteral("Cả ba ý trên."),
};

// The question page's answers: the option views under one another, then the explanation box.
std::unique_ptr<QWidget> questionAnswers() {
    auto window = std::make_unique<QWidget>();
    window->resize(390, 844);
    auto* column = new QVBoxLayout(window.get());
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 4; ++i) {
        auto* option = new QRVQuestionOptionView;
        option->setQuestionOption(QRVQuestionOption{QRVQuestionOptionIndex(i + 1), kOptions[i]});
        option->setFixedHeight(int(QRVQuestionOptionView::viewHeight(*option->questionOption(), 390)));
        column->addWidget(option);
    }
    auto* explanation = new QWidget;
    platform::ui::setBackgroundColor(explanation, QColor(0xFFF4D6));
    QKViewExtensions::makeRoundCorner(explanation, 8);
    auto* text = new platform::ui::Label(QStringLiteral("Giải thích: Phần đường xe chạy là phần của đường bộ "
                                                        "được sử dụng cho phương tiện giao thông qua lại."),
                                         explanation);
    text->setNumberOfLines(0);
    auto* inside = new QVBoxLayout(explanation);
    inside->setContentsMargins(12, 12, 12, 12);
    inside->addWidget(text);
    column->addWidget(explanation);
    column->addStretch();
    window->show();
    QCoreApplication::processEvents();
    return window;
}

void questionPageRepaint(benchmark::State& state, bool mask) {
    const std::unique_ptr<QWidget> window = questionAnswers();
    if (mask)
        cutWithMasks(window.get());
    QCoreApplication::processEvents();
    for (auto _ : state)
        window->repaint();
}

void BM_QuestionPageRepaint_LayerCorners(benchmark::State& state) {
    questionPageRepaint(state, false);
}
void BM_QuestionPageRepaint_HardMask(benchmark::State& state) {
    questionPageRepaint(state, true);
}
BENCHMARK(BM_QuestionPageRepaint_LayerCorners)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QuestionPageRepaint_HardMask)->Unit(benchmark::kMicrosecond);

// The comment thread, shown at the phone's size until its first frame is drawn; then the process ends.
int showCommentThread() {
    QWidget window;
    window.resize(390, 844);
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    std::vector<std::shared_ptr<QRVComment>> comments;
    for (int i = 0; i < 30; ++i) {
        const platform::cloud::Fields fields{
            {"content", QStringLiteral("Câu này đáp án 2 mới đúng, mình đã thi và được chấm như vậy (%1).").arg(i)},
            {"user", platform::cloud::Fields{{"displayName", QStringLiteral("Người học %1").arg(i)}}}};
        comments.push_back(std::make_shared<QRVComment>(platform::cloud::DocumentSnapshot(
            "QuestionComments", QString::number(i), std::make_shared<const platform::cloud::Fields>(fields))));
        auto* cell = new QRVQuestionCommentItemTableViewCell;
        cell->setFixedHeight(int(QRVQuestionCommentItemTableViewCell::cellHeight(std::any(comments.back()))));
        cell->setComment(comments.back());
        cell->reloadCellContent();
        column->addWidget(cell);
    }
    window.show();
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    window.repaint();
    return 0;
}

// The sign browser opened without a question, its first three lists each shown and scrolled a step a frame to
// its end, then closed, as a learner browses them before opening a question's comments. False when no sign
// was listed.
bool browseSignLists() {
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    db.setConfiguration(QRVConfiguration(qlonglong(QRVLicenseType(QRVLicenseType::otoB2).rawValue()),
                                         QRVConfiguration::ConfigurationType::licenseIsLearning));
    db.prepareDatabaseDirectories();
    db.setUpDatabases();
    const QRVStoryboard signs(QRVStoryboard::sign);
    signs.registerScreen<QRVSignMasterViewController>();
    signs.registerScreen<QRVSignChildViewController>();
    int listed = 0;
    {
        platform::ui::Window window;
        window.makeKeyAndVisible();
        auto navigation =
            std::make_unique<platform::ui::NavigationController>(std::make_unique<QKViewController>());
        platform::ui::NavigationController* nav = navigation.get();
        window.setRootViewController(std::move(navigation));
        auto browser = QKViewController::qk_instantiateFrom<QRVSignMasterViewController>(signs);
        if (!browser)
            return false;
        QRVSignMasterViewController* master = browser.get();
        nav->pushViewController(std::move(browser), false);
        QCoreApplication::processEvents();
        for (int tab = 0; tab < 3; ++tab) {
            master->swipeTabBar()->setSelectedIndex(tab, false);
            QCoreApplication::processEvents();
            const QList<platform::ui::ViewController*> shown =
                master->swipeTabBar()->pageViewController()->viewControllers();
            auto* list = shown.isEmpty() ? nullptr : qobject_cast<QRVSignChildViewController*>(shown.first());
            if (!list)
                return false;
            platform::ui::TableView* table = list->tableView;
            listed += table->numberOfSections();
            for (QPointF before(-1, -1); table->contentOffset() != before;) {
                before = table->contentOffset();
                table->setContentOffset(before + QPointF(0, 40));
                table->viewport()->repaint();
            }
        }
        nav->popViewController(false);
        QCoreApplication::processEvents();
        window.setRootViewController(nullptr);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return listed > 0;
}

// Peak resident memory in kilobytes. Linux counts in a child's peak the memory of the process it was before
// it started its program: measured programs started from this one, grown by the benchmarks, would carry its
// peak. So each is started from a fresh start of this one (main, "--peak-of"), which prints the program's
// peak and its own, the least that figure can show.
std::optional<long> ownPeakKilobytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return std::nullopt;
}

// The peak of the program started with the arguments (its standard output discarded); none when it did not
// run or failed.
std::optional<long> spawnedPeakKilobytes(char** argv) {
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss;
}

// The same through a fresh start of this program; none also when the figure is only its starter's.
std::optional<long> peakKilobytes(const QString& path, const QStringList& arguments) {
    QProcess starter;
    starter.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    starter.start(QCoreApplication::applicationFilePath(), QStringList{"--peak-of", path} + arguments);
    if (!starter.waitForFinished(-1) || starter.exitStatus() != QProcess::NormalExit ||
        starter.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> figures = starter.readAllStandardOutput().simplified().split(' ');
    const long peak = figures.value(0).toLong();
    const long starters = figures.value(1).toLong();
    if (starters <= 0 || peak <= starters)
        return std::nullopt;
    return peak;
}

void commentThreadPeakMemory(benchmark::State& state, const QString& argument) {
    const QString bare = QDir(QCoreApplication::applicationDirPath()).filePath("StartupBareWindow");
    for (auto _ : state) {
        const auto thread = peakKilobytes(QCoreApplication::applicationFilePath(), {argument});
        const auto window = peakKilobytes(bare, {});
        if (!thread || !window) {
            state.SkipWithError("a measured program did not run, or its peak was its starter's");
            return;
        }
        state.counters["thread_kB"] = double(*thread);
        state.counters["bare_kB"] = double(*window);
        state.counters["multiple"] = double(*thread) / double(*window);
    }
}

void BM_CommentThreadPeakMemory(benchmark::State& state) {
    commentThreadPeakMemory(state, "--comment-thread");
}
void BM_CommentThreadAfterSignListsPeakMemory(benchmark::State& state) {
    commentThreadPeakMemory(state, "--comment-thread-after-signs");
}
BENCHMARK(BM_CommentThreadPeakMemory)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CommentThreadAfterSignListsPeakMemory)
    ->Iterations(1)
    ->Repetitions(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // Before anything is set up here: the peak of a program started from this process counts this process's.
    if (argc > 2 && std::strcmp(argv[1], "--peak-of") == 0) {
        const std::optional<long> peak = spawnedPeakKilobytes(argv + 2);
        const std::optional<long> own = ownPeakKilobytes();
        if (!peak || !own)
            return 1;
        std::printf("%ld %ld\n", *peak, *own);
        return 0;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const bool afterSigns = argc > 1 && std::strcmp(argv[1], "--comment-thread-after-signs") == 0;
    // The sign lists are read from the built content, with a history in a home of their own.
    QRVAppNames::install();
    const QTemporaryDir home;
    if (afterSigns)
        qputenv("TARVELA_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    if (afterSigns)
        return browseSignLists() ? showCommentThread() : 1;
    if (argc > 1 && std::strcmp(argv[1], "--comment-thread") == 0)
        return showCommentThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
