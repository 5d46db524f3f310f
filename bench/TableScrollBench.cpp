// Scrolling a 600-row list from top to bottom, one frame at a time, with rows that size themselves by their
// text against rows of one fixed height. Reports the time per frame (layout and paint of the list) and how
// many cells each list made. Run: build/bin/TableScrollBench
#include "Data/QRVAppNames.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

using namespace platform::ui;

// A pass scrolls roughly the whole content height in 40-point steps. With fixed rows that is about
// 600 × 150 = 90,000 points, so about 2,250 frames less one screenful.
constexpr int kRows = 600;
constexpr qreal kFramePoints = 40; // a brisk scroll: 2400 points a second at 60 frames
constexpr qreal kFixedHeight =
    150; // about the mean height the self-sizing rows measure, for a fair screenful

// A cell found under the "RowCell" reuse identifier that dequeueReusableCell asks for. Its label's
// 10-point top and bottom margins add 20 points to whatever height the wrapped text needs.
class RowCell : public TableViewCell {
public:
    RowCell() : TableViewCell(Style::Default, "RowCell") {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(16, 10, 16, 10);
        label = new Label(contentView());
        label->setNumberOfLines(0);
        label->setFont(Font::system(16));
        layout->addWidget(label);
    }
    Label* label;
};

// The screen is also the table's source and delegate. All row texts are built once in the
// constructor, so the timed scroll does no string work.
class Rows : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit Rows(bool selfSizing) : m_selfSizing(selfSizing) {
        for (int i = 0; i < kRows; ++i) {
            QString text =
                QStringLiteral("Câu %1: Người điều khiển phương tiện phải chấp hành hiệu lệnh").arg(i + 1);
            // Rows get 0 to 4 extra clauses by i % 5, so their heights repeat in a five-row cycle.
            // Row 0 has only the opening sentence and row 4 has four clauses more.
            for (int k = 0; k < i % 5; ++k)
                text +=
                    QStringLiteral(" và giảm tốc độ khi đi qua nơi đường giao nhau, cầu hẹp hoặc đường vòng");
            m_texts.append(text);
        }
    }
    // Null until viewDidLoad runs. The benchmark reads it only after processEvents has let the
    // view load.
    TableView* table = nullptr;

protected:
    void viewDidLoad() override {
        auto* layout = new QVBoxLayout(view());
        layout->setContentsMargins(0, 0, 0, 0);
        table = new TableView;
        table->setEstimatedRowHeight(80);
        table->setDataSource(this);
        table->setDelegate(this);
        layout->addWidget(table);
    }
    int numberOfRows(TableView*, int) override { return kRows; }
    // A new RowCell is made only when no cell is waiting for reuse, so createdCellCount shows how
    // many cells the list really allocated. The line limit is set on each use: 0 lets the text
    // wrap freely, and 6 caps it to fit the fixed height.
    std::unique_ptr<TableViewCell> cellForRow(TableView* t, const IndexPath& ip) override {
        auto cell = t->dequeueReusableCell("RowCell");
        if (!cell)
            cell = std::make_unique<RowCell>();
        // Correct only because every cell filed under "RowCell" is a RowCell.
        auto* row = static_cast<RowCell*>(cell.get());
        row->label->setNumberOfLines(m_selfSizing ? 0 : 6);
        row->label->setText(m_texts[ip.row]);
        return cell;
    }
    // AutomaticDimension asks the table to measure each cell. The fixed case returns 150 without
    // measuring anything.
    qreal heightForRow(TableView*, const IndexPath&) override {
        return m_selfSizing ? TableView::AutomaticDimension : kFixedHeight;
    }

private:
    bool m_selfSizing;
    QStringList m_texts;
};

void scrollTopToBottom(benchmark::State& state, bool selfSizing) {
    // With animation off, setContentOffset takes effect at once, so each loop step is one finished
    // frame.
    Animation::setEnabled(false);
    double frames = 0;
    double seconds = 0;
    double created = 0;
    double mostLive = 0;
    double meanHeight = 0;
    for (auto _ : state) {
        // Building the window and screen and loading the view stay outside the timed span.
        state.PauseTiming();
        Window window;
        window.makeKeyAndVisible();
        auto rows = std::make_unique<Rows>(selfSizing);
        Rows* screen = rows.get();
        window.setRootViewController(std::make_unique<NavigationController>(std::move(rows)));
        QCoreApplication::processEvents();
        TableView* t = screen->table;
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        int passFrames = 0;
        while (true) {
            const QPointF before = t->contentOffset();
            // The loop ends only when a larger offset leaves contentOffset unchanged, meaning the
            // table has held it at the bottom. The last, unmoved frame is still counted.
            t->setContentOffset(before + QPointF(0, kFramePoints));
            // repaint paints synchronously, so each frame's layout and paint fall inside the
            // clock's span.
            t->viewport()->repaint();
            ++passFrames;
            // Kept as the largest over every iteration, not reset per pass.
            mostLive = std::max<double>(mostLive, t->liveCellCount());
            if (t->contentOffset() == before)
                break;
        }
        seconds += clock.nsecsElapsed() / 1e9;
        frames += passFrames;
        // These are overwritten each iteration, so they report the last pass. For the fixed list
        // the mean height comes out at 150.
        created = t->createdCellCount();
        meanHeight = t->contentSize().height() / kRows;
        state.PauseTiming();
        // Removing the screen and flushing deferred deletes outside the timing keeps the teardown
        // cost out of the result.
        window.setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    // frames is averaged per pass, while ms_per_frame divides total seconds by total frames across
    // all passes.
    state.counters["frames"] = frames / state.iterations();
    state.counters["ms_per_frame"] = 1000.0 * seconds / frames;
    state.counters["cells_created"] = created;
    state.counters["most_live_cells"] = mostLive;
    state.counters["mean_row_height"] = meanHeight;
}

void BM_ScrollSelfSizingRows(benchmark::State& state) {
    scrollTopToBottom(state, true);
}
void BM_ScrollFixedHeightRows(benchmark::State& state) {
    scrollTopToBottom(state, false);
}

BENCHMARK(BM_ScrollFixedHeightRows)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ScrollSelfSizingRows)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QRVAppNames::install();
    // Offscreen is the default, but a platform the caller already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
