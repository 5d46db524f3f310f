#include "Platform/UI/TableView.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "UiTestSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// A row whose height follows its wrapped text.
class TextCell : public TableViewCell {
public:
    TextCell() : TableViewCell(Style::Default, "TextCell") {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(16, 10, 16, 10);
        label = new QLabel(contentView());
        label->setWordWrap(true);
        label->setFont(Font::system(17));
        layout->addWidget(label);
    }
    void prepareForReuse() override { ++reuses; }
    QLabel* label;
    int reuses = 0;
};

// Texts of one to six lines, so that no two neighbours have the same height.
QString sampleText(int row) {
    QString text =
        QStringLiteral("Câu %1: Người điều khiển xe mô tô hai bánh được chở tối đa mấy người?").arg(row + 1);
    for (int i = 0; i < row % 6; ++i)
        text += QStringLiteral(" Phải giảm tốc độ, nhường đường cho người đi bộ qua đường.");
    return text;
}

class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    std::vector<int> counts{600};
    qreal height = TableView::AutomaticDimension;
    QStringList headers, footers, index;
    QList<IndexPath> willDisplay, didEnd, selected, deleted;
    bool editable = false;
    QList<RowAction> actions;

    int numberOfSections(TableView*) override { return int(counts.size()); }
    int numberOfRows(TableView*, int section) override { return counts[section]; }
    std::unique_ptr<TableViewCell> cellForRow(TableView* t, const IndexPath& ip) override {
        auto cell = t->dequeueReusableCell("TextCell");
        auto* text = static_cast<TextCell*>(cell.get());
        if (!text) {
            cell = std::make_unique<TextCell>();
            text = static_cast<TextCell*>(cell.get());
        }
        text->label->setText(sampleText(ip.row));
        return cell;
    }
    QString titleForHeader(TableView*, int s) override { return s < headers.size() ? headers[s] : QString(); }
    QString titleForFooter(TableView*, int s) override { return s < footers.size() ? footers[s] : QString(); }
    QStringList sectionIndexTitles(TableView*) override { return index; }
    bool canEditRow(TableView*, const IndexPath& ip) override { return editable && ip.row % 2 == 0; }
    void commitDelete(TableView*, const IndexPath& ip) override { deleted.append(ip); }

    qreal heightForRow(TableView*, const IndexPath&) override { return height; }
    qreal estimatedHeightForRow(TableView*, const IndexPath&) override { return 80; }
    void willDisplayCell(TableView*, TableViewCell*, const IndexPath& ip) override { willDisplay.append(ip); }
    void didEndDisplayingCell(TableView*, TableViewCell*, const IndexPath& ip) override { didEnd.append(ip); }
    void didSelectRow(TableView*, const IndexPath& ip) override { selected.append(ip); }
    QList<RowAction> editActionsForRow(TableView*, const IndexPath&) override { return actions; }
};

class TableViewTest : public UiTest {
protected:
    // A table filling a screen of a navigation controller.
    TableView* show(Rows& rows, TableView::Style style = TableView::Style::Plain) {
        auto screen = std::make_unique<ViewController>();
        auto* layout = new QVBoxLayout(screen->view());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* table = new TableView(style);
        layout->addWidget(table);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window->setRootViewController(std::make_unique<NavigationController>(std::move(screen)));
        QCoreApplication::processEvents();
        return table;
    }
    // Most rows a screenful can show, with the shortest row of the sample (one line).
    static int screenful(TableView* t) { return t->viewport()->height() / 40 + 2; }
};

TEST_F(TableViewTest, SelfSizingRowsScrolledEndToEndKeepOnlyAScreenfulOfCells) {
    Rows rows;
    TableView* t = show(rows);
    const int limit = screenful(t) + 3;
    int maxLive = 0;
    while (true) {
        maxLive = std::max(maxLive, t->liveCellCount());
        // Every row on screen has the height its text needs, and the rows touch.
        const QList<TableViewCell*> cells = t->visibleCells();
        for (int i = 0; i < cells.size(); ++i) {
            ASSERT_EQ(cells[i]->height(), cells[i]->fittingHeight(t->viewport()->width()));
            if (i > 0) {
                ASSERT_EQ(cells[i]->y(), cells[i - 1]->geometry().bottom() + 1);
            }
        }
        const QPointF before = t->contentOffset();
        t->setContentOffset(before + QPointF(0, 97));
        if (t->contentOffset() == before)
            break;
    }
    EXPECT_LE(maxLive, limit);
    EXPECT_LE(t->createdCellCount(), limit);
    EXPECT_EQ(t->indexPathsForVisibleRows().last(), (IndexPath{0, 599}));
    EXPECT_EQ(t->contentOffset(), t->maximumContentOffset());
    // Back to the top again: rows above keep their places as they get measured.
    t->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(t->indexPathsForVisibleRows().first(), (IndexPath{0, 0}));
    EXPECT_EQ(t->cellForRow({0, 0})->y(), 0);
}

TEST_F(TableViewTest, AReusedCellIsMeasuredWithItsNewTextDeepInsideItsLayouts) {
    // The text sits in a layout inside the content view's layout, inside a widget with its own layout.
    class NestedCell : public TableViewCell {
    public:
        NestedCell() : TableViewCell(Style::Default, "NestedCell") {
            auto* column = new QVBoxLayout(contentView());
            auto* row = new QHBoxLayout;
            auto* box = new QWidget(contentView());
            auto* inner = new QVBoxLayout(box);
            label = new QLabel(box);
            label->setWordWrap(true);
            label->setFont(Font::system(17));
            inner->addWidget(label);
            row->addWidget(box);
            column->addLayout(row);
        }
        QLabel* label;
    };
    struct Texts : Rows {
        int lines = 0;
        std::unique_ptr<TableViewCell> cellForRow(TableView* t, const IndexPath& ip) override {
            auto cell = t->dequeueReusableCell("NestedCell");
            if (!cell)
                cell = std::make_unique<NestedCell>();
            QString text = sampleText(0);
            for (int i = 0; i < lines; ++i)
                text += sampleText(5);
            static_cast<NestedCell*>(cell.get())->label->setText(text);
            return cell;
        }
    } rows;
    rows.counts = {3};
    TableView* t = show(rows);
    const int shortHeight = t->cellForRow({0, 0})->height();
    rows.lines = 1;
    t->reloadData();
    QCoreApplication::processEvents();
    for (TableViewCell* cell : t->visibleCells()) {
        QLabel* label = static_cast<NestedCell*>(cell)->label;
        EXPECT_GT(cell->height(), shortHeight);
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
    }
}

TEST_F(TableViewTest, JumpingToARowAndScrollingUpKeepsTheShownRowsInPlace) {
    Rows rows;
    TableView* t = show(rows);
    t->scrollToRow({0, 300}, TableView::ScrollPosition::Top, false);
    ASSERT_EQ(t->cellForRow({0, 300})->y(), 0);
    for (int step = 0; step < 5; ++step) {
        const int before = t->cellForRow({0, 300})->y();
        t->setContentOffset(t->contentOffset() - QPointF(0, 50));
        // The row moves by the scroll only, however the rows above it turn out.
        ASSERT_EQ(t->cellForRow({0, 300})->y(), before + 50);
    }
}

TEST_F(TableViewTest, ReloadingTheSameRowsKeepsWhatIsOnScreenInPlace) {
    // Every row is taller than its estimate, as a form's rows are.
    struct TallRows : Rows {
        qreal estimatedHeightForRow(TableView*, const IndexPath&) override { return 30; }
    } rows;
    rows.counts = {40};
    TableView* t = show(rows);
    for (int step = 0; step < 12; ++step)
        t->setContentOffset(t->contentOffset() + QPointF(0, 130));
    const IndexPath first = t->indexPathsForVisibleRows().first();
    ASSERT_GT(first.row, 5);
    const int firstY = t->cellForRow(first)->y();
    const QPointF offset = t->contentOffset();

    // Again and again, as a form reloads after each choice: the rows above keep their heights each time.
    for (int reload = 1; reload <= 3; ++reload) {
        t->reloadData();
        QCoreApplication::processEvents();
        EXPECT_EQ(t->contentOffset(), offset) << "reload " << reload;
        ASSERT_NE(t->cellForRow(first), nullptr);
        EXPECT_NEAR(t->cellForRow(first)->y(), firstY, 1) << "reload " << reload;
    }
    // Scrolling back up finds the rows above where they were.
    t->scrollToRow({0, 0}, TableView::ScrollPosition::Top, false);
    EXPECT_EQ(t->cellForRow({0, 0})->y(), 0);

    // Fewer rows than the screen was scrolled past: the offset comes back within the content, rows touching.
    t->setContentOffset(offset);
    rows.counts = {8};
    t->reloadData();
    QCoreApplication::processEvents();
    EXPECT_GE(t->contentOffset().y(), 0);
    EXPECT_LE(t->contentOffset().y(), t->maximumContentOffset().y());
    const QList<TableViewCell*> cells = t->visibleCells();
    ASSERT_FALSE(cells.isEmpty());
    for (int i = 1; i < cells.size(); ++i)
        EXPECT_EQ(cells[i]->y(), cells[i - 1]->geometry().bottom() + 1);
}

// As under a tab bar that hides while another screen is pushed and shows again when it is popped: a list
// scrolled to its end is pulled back while its view is taller, and is at its end again once the view is as
// before, with its last row whole. A scroll in between leaves the list where that scroll put it.
TEST_F(TableViewTest, AListPulledBackByATallerViewReturnsWhenTheViewShrinks) {
    // Rows as tall as their estimate, so that the content's height is known from the start.
    struct EvenRows : Rows {
        qreal estimatedHeightForRow(TableView*, const IndexPath&) override { return 60; }
    } rows;
    rows.counts = {30};
    rows.height = 60;
    TableView* t = show(rows);
    const QSize size = t->size();
    for (bool scrolledMeanwhile : {false, true}) {
        SCOPED_TRACE(scrolledMeanwhile ? "scrolled while taller" : "left alone");
        t->setContentOffset(t->maximumContentOffset());
        const QPointF end = t->contentOffset();
        t->resize(size + QSize(0, 49));
        EXPECT_EQ(t->contentOffset(), t->maximumContentOffset());
        EXPECT_LT(t->contentOffset().y(), end.y());
        if (scrolledMeanwhile)
            t->setContentOffset(QPointF(0, 100));
        t->resize(size);
        QCoreApplication::processEvents();
        if (scrolledMeanwhile) {
            EXPECT_EQ(t->contentOffset(), QPointF(0, 100));
        } else {
            EXPECT_EQ(t->contentOffset(), end);
            const IndexPath last{0, 29};
            ASSERT_NE(t->cellForRow(last), nullptr);
            EXPECT_EQ(t->cellForRow(last)->geometry().bottom(), t->viewport()->height() - 1);
        }
    }
}

TEST_F(TableViewTest, WillDisplayEndDisplayAndSelectionReachTheDelegate) {
    Rows rows;
    rows.height = 60;
    TableView* t = show(rows);
    const int onScreen = (t->viewport()->height() + 59) / 60;
    ASSERT_EQ(rows.willDisplay.size(), onScreen);
    for (int i = 0; i < onScreen; ++i)
        EXPECT_EQ(rows.willDisplay[i], (IndexPath{0, i}));
    EXPECT_TRUE(rows.didEnd.isEmpty());
    t->setContentOffset({0, 120});
    EXPECT_EQ(rows.didEnd, QList<IndexPath>({{0, 0}, {0, 1}}));
    EXPECT_EQ(rows.willDisplay.mid(onScreen), QList<IndexPath>({{0, onScreen}, {0, onScreen + 1}}));
    // Rows 2 and 3 are on top now; reused cells were prepared.
    tap(centerOf(t->cellForRow({0, 3})));
    EXPECT_EQ(rows.selected, QList<IndexPath>({{0, 3}}));
    EXPECT_GT(static_cast<TextCell*>(t->cellForRow({0, onScreen}))->reuses, 0);
    // A drag is no tap.
    const QPoint c = centerOf(t->cellForRow({0, 5}));
    drag(c, c - QPoint(0, 100));
    EXPECT_EQ(rows.selected.size(), 1);
    EXPECT_EQ(t->contentOffset(), QPointF(0, 220));
}

TEST_F(TableViewTest, SectionsHeadersInsetsAndTheTableHeaderViewStack) {
    Rows rows;
    rows.counts = {2, 3};
    rows.height = 50;
    rows.headers = {"Biển báo cấm", ""};
    rows.footers = {"", "Hết danh sách"};
    TableView* t = show(rows);
    auto header = std::make_unique<QWidget>();
    header->resize(390, 64);
    t->setTableHeaderView(std::move(header));
    t->setContentInset(QMarginsF(0, 14, 0, 14));
    EXPECT_EQ(t->contentOffset(), QPointF(0, -14));
    const QRectF firstRow = t->rectForRow({0, 0});
    EXPECT_GT(firstRow.top(), 64); // below the table header and the section title
    EXPECT_EQ(t->cellForRow({0, 0})->y(), 14 + int(firstRow.top()));
    // The second section has no title, so its first row follows the first section's rows at once.
    EXPECT_EQ(t->rectForRow({1, 0}).top(), t->rectForRow({0, 1}).bottom());
    EXPECT_EQ(t->numberOfRows(1), 3);
    EXPECT_EQ(t->numberOfRows(7), 0);
    EXPECT_TRUE(t->rectForRow({1, 9}).isNull());
    QStringList titles;
    for (QLabel* l : t->viewport()->findChildren<QLabel*>("textLabel"))
        if (l->isVisibleTo(t))
            titles.append(l->text());
    EXPECT_TRUE(titles.contains("Biển báo cấm"));
    EXPECT_TRUE(titles.contains("Hết danh sách"));
    // The footer title of the last section sits below its last row.
    EXPECT_GT(t->contentSize().height(), t->rectForRow({1, 2}).bottom());
}

TEST_F(TableViewTest, SectionIndexJumpsToItsSection) {
    Rows rows;
    rows.counts = {30, 30, 30};
    rows.height = 50;
    rows.index = {"A", "B", "C"};
    TableView* t = show(rows);
    QWidget* index = t->findChild<QWidget*>("sectionIndex");
    ASSERT_NE(index, nullptr);
    tap(index->mapTo(window.get(), QPoint(index->width() / 2, index->height() - 3)));
    EXPECT_EQ(t->indexPathsForVisibleRows().first(), (IndexPath{2, 0}));
    EXPECT_EQ(t->cellForRow({2, 0})->y(), 0);
}

TEST_F(TableViewTest, InsertedRowShowsWhileTheOthersKeepTheirCells) {
    Rows rows;
    rows.height = 60;
    TableView* t = show(rows);
    TableViewCell* first = t->cellForRow({0, 0});
    rows.didEnd.clear();
    rows.willDisplay.clear();
    rows.counts[0] = 601;
    t->insertRows({{0, 0}});
    EXPECT_EQ(t->cellForRow({0, 1}), first);
    EXPECT_EQ(rows.willDisplay.first(), (IndexPath{0, 0}));
    EXPECT_EQ(rows.didEnd.size(), 1); // only the row pushed off the bottom
    // A count that does not match reloads everything (logged) instead of showing stale rows.
    t->insertRows({{0, 5}});
    EXPECT_EQ(t->numberOfRows(0), 601);
    EXPECT_EQ(home.logLines().size(), 1);
}

TEST_F(TableViewTest, SwipeRevealsRowActionsOnEditableRowsOnly) {
    Rows rows;
    rows.height = 60;
    rows.editable = true;
    TableView* t = show(rows);
    QList<IndexPath> enabled;
    // No actions of the delegate's own: "Delete" commits the deletion.
    QPoint row0 = centerOf(t->cellForRow({0, 0}));
    drag(row0, row0 - QPoint(150, 0));
    ASSERT_NE(button("Delete"), nullptr);
    tap(button("Delete"));
    EXPECT_EQ(rows.deleted, QList<IndexPath>({{0, 0}}));
    EXPECT_EQ(button("Delete"), nullptr);

    RowAction enable;
    enable.title = "Enable";
    enable.backgroundColor = Color::system(SystemColor::SystemGreen);
    enable.handler = [&](const IndexPath& ip) { enabled.append(ip); };
    rows.actions = {enable};
    const QPoint row2 = centerOf(t->cellForRow({0, 2}));
    drag(row2, row2 - QPoint(150, 0));
    ASSERT_NE(button("Enable"), nullptr);
    tap(button("Enable"));
    EXPECT_EQ(enabled, QList<IndexPath>({{0, 2}}));

    const QPoint row1 = centerOf(t->cellForRow({0, 1}));
    drag(row1, row1 - QPoint(150, 0));
    EXPECT_EQ(button("Enable"), nullptr); // odd rows cannot be edited
}

TEST_F(TableViewTest, FastDecelerationCarriesAFlingShorter) {
    Rows rows;
    rows.height = 60;
    TableView* table = show(rows);
    const auto fling = [&](ScrollView::DecelerationRate rate) {
        table->setContentOffset({0, 0});
        table->setDecelerationRate(rate);
        const QPoint from = centerOf(table) + QPoint(0, 200);
        drag(from, from - QPoint(0, 300), 8, true);
        return table->contentOffset().y();
    };
    const qreal normal = fling(ScrollView::DecelerationRate::Normal);
    const qreal fast = fling(ScrollView::DecelerationRate::Fast);
    EXPECT_GT(fast, 250); // the drag itself
    EXPECT_LT(fast, normal);
}

TEST_F(TableViewTest, NothingToShowIsNoFault) {
    TableView table;
    table.reloadData();
    table.scrollToRow({3, 4}, TableView::ScrollPosition::Middle, false);
    table.insertRows({{0, 0}});
    table.deleteRows({{2, 2}});
    EXPECT_EQ(table.numberOfSections(), 0);
    EXPECT_EQ(table.dequeueReusableCell("Unknown", {0, 0}), nullptr);
    EXPECT_EQ(home.logLines().size(), 1);
}

} // namespace
