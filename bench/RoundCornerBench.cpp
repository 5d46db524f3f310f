// What round corners cost. Repainting the question page's answers (four option views and the explanation
// box, each rounded, in a shown window of the phone's size) with the layer's corners as the app draws them,
// side by side with an all-or-nothing mask cut along the same shape, the yardstick; the goal is within 1.1x
// of the mask. On a busy machine the times scatter: count instructions instead, e.g.
//   valgrind --tool=callgrind --toggle-collect='QWidget::repaint()'
//       RoundCornerBench --benchmark_filter=Repaint_HardMask --benchmark_min_time=3
// and divide the total by the number of repaint calls. Then the peak memory of a process showing a comment
// thread (30 comments, each with a round avatar and a rounded text box) as a multiple of a bare Qt window's
// (bench/StartupBareWindow), both started the same way; the goal is at most 2x.
#include "Data/QRVQuestionOption.h"
#include "HardMask.h"
#include "Managers/QRVComment.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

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

// The peak resident memory, in kilobytes, of a program started with the arguments.
std::optional<long> peakKilobytes(const std::string& path, std::vector<std::string> arguments) {
    std::vector<char*> argv;
    std::string program = path;
    argv.push_back(program.data());
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return usage.ru_maxrss;
}

void BM_CommentThreadPeakMemory(benchmark::State& state) {
    const QString folder = QCoreApplication::applicationDirPath();
    const std::string self = QDir(folder).filePath("RoundCornerBench").toStdString();
    const std::string bare = QDir(folder).filePath("StartupBareWindow").toStdString();
    for (auto _ : state) {
        const auto thread = peakKilobytes(self, {"--comment-thread"});
        const auto window = peakKilobytes(bare, {});
        if (!thread || !window) {
            state.SkipWithError("a measured program did not run");
            return;
        }
        state.counters["thread_kB"] = double(*thread);
        state.counters["bare_kB"] = double(*window);
        state.counters["multiple"] = double(*thread) / double(*window);
    }
}
BENCHMARK(BM_CommentThreadPeakMemory)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--comment-thread") == 0)
        return showCommentThread();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
