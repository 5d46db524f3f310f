/*
 * Checks that a table screen built on QKBaseTableViewController builds its rows through
 * qk_prepareTableViewData only when a reload asks for it, sizes each of 600 rows to its wrapped
 * text, and reuses cells so that only about a screenful ever exist. It also checks that display,
 * end-of-display, scroll and tap events reach the qk_ hooks. QuestionListScreen records each hook
 * call in counters and index-path lists, which the tests read after driving the table with drags,
 * offsets and taps. show() wraps a screen in a QKNavigationController, makes it the window's root
 * and processes pending events, so the view is loaded and laid out before any assertion. Two more
 * screens cover the defaults of an unoverridden controller and a reuse queue that holds a cell of
 * the wrong class.
 */
#include "QKKit/Base/QKBaseTableViewController.h"
#include "Platform/UI/Font.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKTableViewCell.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// A row whose height follows its wrapped text; the text arrives with its model when the row is displayed.
class TextRowCell : public QKTableViewCell {
    Q_OBJECT
public:
    // The label sits in a vertical layout with 10 above and 10 below, so the cell's fitting height
    // is the wrapped label height plus 20; the test compares against fittingHeight instead of
    // computing this.
    TextRowCell() {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(16, 10, 16, 10);
        label = new QLabel(contentView());
        // Without word wrap a long question would stay on one line and every row would have the
        // same height, which would defeat the self-sizing check.
        label->setWordWrap(true);
        label->setFont(Font::system(17));
        layout->addWidget(label);
    }
    // The text field must be set before this call; the screen's will-display hook assigns it first
    // and then calls this.
    void reloadCellContent() override { label->setText(text); }
    QString text;
    QLabel* label;
};

// A cell class distinct from TextRowCell, which ImpostorScreen files under TextRowCell's reuse
// identifier.
class OtherCell : public QKTableViewCell {
    Q_OBJECT
public:
    using QKTableViewCell::QKTableViewCell;
};

// Texts of one to six lines, so that neighbouring rows differ in height.
QString questionText(int row) {
    // Row 0 gives the base question alone, and row 7 gives the base plus 7 % 6 = 1 extra sentence,
    // so the text lengths repeat every six rows.
    QString text = QStringLiteral("Câu %1: Khi gặp biển báo này, người lái xe phải làm gì?").arg(row + 1);
    for (int i = 0; i < row % 6; ++i)
        text += QStringLiteral(" Giảm tốc độ và nhường đường cho người đi bộ đang qua đường.");
    return text;
}

// The way the program's table screens work: rows built in qk_prepareTableViewData(), cells by class name,
// content handed over when the row is displayed.
class QuestionListScreen : public QKBaseTableViewController {
    Q_OBJECT
public:
    // A single section with one question per row, replaced as a whole on each prepare.
    std::vector<std::vector<QString>> tableViewData;
    // Read only inside qk_prepareTableViewData, so a change takes effect at the next
    // qk_reloadData(true) and not before.
    int rowCount = 600;
    // Counts prepare calls, so the tests can tell whether a reload rebuilt the data.
    int prepared = 0;
    QList<IndexPath> displayed, endedDisplaying, selected;
    int scrolled = 0;

    // Loading the view runs the first prepare, so prepared is already 1 when show() returns.
    void setUpUIOnViewDidLoad() override { qk_reloadData(true); }
    void qk_prepareTableViewData() override {
        ++prepared;
        std::vector<QString> rows;
        for (int i = 0; i < rowCount; ++i)
            rows.push_back(questionText(i));
        // Assigning instead of appending means a second prepare with rowCount 3 leaves exactly 3
        // rows.
        tableViewData = {rows};
    }
    // The question is wrapped in std::any, so callers any_cast it back to QString. The index path
    // is not checked and must be in range.
    std::any qk_tableViewDataAt(const IndexPath& ip) override { return tableViewData[ip.section][ip.row]; }
    int qk_numberOfSections() override { return int(tableViewData.size()); }
    int qk_numberOfRowsInSection(int section) override { return int(tableViewData[section].size()); }
    // AutomaticDimension makes the table size each row from its content instead of from a fixed
    // value.
    qreal qk_heightForRowAt(TableView*, const IndexPath&) override { return TableView::AutomaticDimension; }
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView* t, const IndexPath& ip) override {
        // Passing the table lets newCell return a queued TextRowCell; the created-cell limit in
        // the first test depends on this reuse.
        return QKTableViewCell::newCell<TextRowCell>(t, ip);
    }
    void qk_updateUIOnWillDisplayFor(TableView* t, TableViewCell* cell, const IndexPath& ip) override {
        displayed.append(ip);
        // qobject_cast gives null for any other cell class, and such cells are left untouched.
        if (auto* row = qobject_cast<TextRowCell*>(cell)) {
            // A reused cell still shows its previous row's text until this assignment.
            row->text = std::any_cast<QString>(qk_tableViewDataAt(ip));
            row->reloadCellContent();
        }
    }
    void qk_handleDidEndDisplayingFor(TableView*, TableViewCell*, const IndexPath& ip) override {
        endedDisplaying.append(ip);
    }
    void qk_handleDidSeletecRowAt(TableView*, const IndexPath& ip) override { selected.append(ip); }
    void qk_tableViewDidScroll(TableView*) override { ++scrolled; }
};

class QKBaseTableViewControllerTest : public UiTest {
protected:
    // The raw pointer is taken before ownership moves into the navigation controller. It stays
    // usable while the window keeps that controller as its root.
    template <class Screen> Screen* show(std::unique_ptr<Screen> screen) {
        Screen* s = screen.get();
        window->setRootViewController(std::make_unique<QKNavigationController>(std::move(screen)));
        // Lets the pending load and layout run, so tableView() and the visible cells exist when
        // the test looks.
        QCoreApplication::processEvents();
        return s;
    }
};

TEST_F(QKBaseTableViewControllerTest, SixHundredSelfSizingRowsKeepOnlyAScreenfulOfCells) {
    QuestionListScreen* screen = show(std::make_unique<QuestionListScreen>());
    TableView* t = screen->tableView();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(screen->prepared, 1);
    EXPECT_EQ(t->numberOfRows(0), 600);
    // Most rows a screenful can show with the shortest (one-line) row, plus a few.
    const int limit = t->viewport()->height() / 40 + 5;

    // A person's drag first, then on to the end.
    drag({200, 700}, {200, 300});
    EXPECT_GT(t->contentOffset().y(), 0);
    EXPECT_GT(screen->scrolled, 0);
    int maxLive = 0;
    // Steps down 113 at a time until the offset stops changing, checking every visible cell at
    // each stop.
    while (true) {
        // Sampled at every step, so a burst of extra cells anywhere along the scroll raises the
        // maximum.
        maxLive = std::max(maxLive, t->liveCellCount());
        for (TableViewCell* cell : t->visibleCells()) {
            auto* row = qobject_cast<TextRowCell*>(cell);
            ASSERT_NE(row, nullptr);
            const IndexPath ip = *t->indexPathForCell(cell);
            ASSERT_EQ(row->label->text(), questionText(ip.row));
            // Each row must be exactly as tall as its content needs at the current width; the row
            // number is printed on failure.
            ASSERT_EQ(cell->height(), cell->fittingHeight(t->viewport()->width())) << ip.row;
        }
        const QPointF before = t->contentOffset();
        t->setContentOffset(before + QPointF(0, 113));
        // The table holds the offset at the bottom, so an offset that did not change means the
        // last row has been reached.
        if (t->contentOffset() == before)
            break;
    }
    EXPECT_EQ(t->indexPathsForVisibleRows().last(), (IndexPath{0, 599}));
    EXPECT_LE(maxLive, limit);
    EXPECT_LE(t->createdCellCount(), limit); // cells come back by their class name
    // At least 600, because every row is displayed once on the way down and rows near the top can
    // be displayed more than once.
    EXPECT_GE(screen->displayed.size(), 600);
    // Rows that scrolled off the top must have reported the end of their display.
    EXPECT_FALSE(screen->endedDisplaying.isEmpty());
}

TEST_F(QKBaseTableViewControllerTest, TappingARowReachesTheSelectionHook) {
    QuestionListScreen* screen = show(std::make_unique<QuestionListScreen>());
    TableView* t = screen->tableView();
    // Row 2 is near the top, so it is on screen right after showing and cellForRow returns it.
    tap(t->cellForRow({0, 2}));
    EXPECT_EQ(screen->selected, QList<IndexPath>({{0, 2}}));
}

TEST_F(QKBaseTableViewControllerTest, ReloadPreparesOnlyWhenAskedAndNeedsNoTable) {
    QuestionListScreen detached;
    detached.qk_reloadData(true); // no view, so no table: only the rows are built
    EXPECT_EQ(detached.prepared, 1);
    EXPECT_EQ(detached.tableView(), nullptr);

    QuestionListScreen* screen = show(std::make_unique<QuestionListScreen>());
    screen->rowCount = 3;
    // false reuses the existing data, so the new rowCount is not yet seen and the table still has
    // 600 rows.
    screen->qk_reloadData(false);
    EXPECT_EQ(screen->prepared, 1);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 600);
    screen->qk_reloadData(true);
    EXPECT_EQ(screen->prepared, 2);
    EXPECT_EQ(screen->tableView()->numberOfRows(0), 3);
}

// The base controller reports no sections when nothing is overridden.
TEST_F(QKBaseTableViewControllerTest, AScreenThatOverridesNothingShowsAnEmptyTable) {
    auto* screen = show(std::make_unique<QKBaseTableViewController>());
    EXPECT_EQ(screen->tableView()->numberOfSections(), 0);
    // The fallback cell for a row of no known kind is a plain, empty one.
    std::unique_ptr<TableViewCell> cell = screen->qk_cellForRowAt(screen->tableView(), {0, 0});
    ASSERT_NE(cell, nullptr);
    // The empty identifier shows the fallback cell belongs to no registered kind.
    EXPECT_TRUE(cell->reuseIdentifier().isEmpty());
    // The base data source answers with an empty std::any.
    EXPECT_FALSE(screen->qk_tableViewDataAt({0, 0}).has_value());
}

// Serves rows with cells of another class under TextRowCell's identifier.
class ImpostorScreen : public QKBaseTableViewController {
    Q_OBJECT
public:
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int) override { return 5; }
    qreal qk_heightForRowAt(TableView*, const IndexPath&) override { return 50; }
    // Every row gets an OtherCell that carries TextRowCell's identifier, so a reload puts only
    // impostors into the queue under that identifier.
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView*, const IndexPath&) override {
        return std::make_unique<OtherCell>(TableViewCell::Style::Default,
                                           QKTableViewCell::cellID<TextRowCell>());
    }
};

TEST_F(QKBaseTableViewControllerTest, NewCellTakesOnlyItsOwnClassFromTheReuseQueue) {
    auto* screen = show(std::make_unique<ImpostorScreen>());
    TableView* t = screen->tableView();
    ASSERT_EQ(t->visibleCells().size(), 5);
    t->reloadData(); // every shown cell goes to the queue
    // With no table the cell is always made new, and its identifier is its class name.
    EXPECT_EQ(QKTableViewCell::newCell<TextRowCell>(nullptr)->reuseIdentifier(), "TextRowCell");
    std::unique_ptr<TextRowCell> fresh = QKTableViewCell::newCell<TextRowCell>(t);
    ASSERT_NE(fresh, nullptr);
    // The queued OtherCells share the identifier but not the class, so newCell passes them over
    // and builds a cell that belongs to no table.
    EXPECT_EQ(fresh->tableView(), nullptr); // made anew, not taken from the table
}

} // namespace

#include "QKBaseTableViewControllerTest.moc"
