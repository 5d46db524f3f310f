/*
 * These tests drive the table adapters and a paging collection layout through real views in a test
 * window. A templated screen acts as the adapter's delegate. The adapter is set up on a table with
 * a pointer to that screen, becomes the table's data source and delegate, and passes section
 * counts, cells and taps on to the screen. The adapter tests also check what is left once the
 * screen or the adapter is destroyed. The paging tests give a collection view a
 * QKPagingCollectionViewLayout with a page control attached, then check where a drag comes to rest
 * and which dot follows. Each fixture calls UiTest::SetUp before it touches window.
 */
#include "CustomUI/Adapter/QKPagingCollectionViewLayout.h"
#include "CustomUI/Adapter/QKTableViewSectionTitleAdatper.h"
#include "CustomUI/Adapter/QKTableViewSelfSizingAdapterDelegate.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/TableViewCell.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKCollectionViewLayoutDelegate.h"

#include <QLabel>

#include <cmath>
#include <vector>

using platform::ui::IndexPath;
using platform::ui::TableView;
using platform::ui::TableViewCell;

namespace {

// A screen that owns its own table: rows per section, cells titled "section.row", rows listed in
// noCellRows answered with no cell.
template <typename Protocol> class ScreenOf : public QObject, public Protocol {
public:
    // Entry i is the row count of section i, so the default is two sections of 3 and 2 rows;
    // qk_numberOfRowsInSection reads it with at(), so a section past the end throws
    // std::out_of_range.
    std::vector<int> rows{3, 2};
    // Index paths for which qk_cellForRowAt returns nullptr, used to exercise the adapter's
    // fallback cell.
    QList<IndexPath> noCellRows;
    // Collects every selection the adapter forwards, in order, so a test can compare the whole
    // list.
    QList<IndexPath> selected;

    // Empty data hooks: this screen answers counts and cells straight from rows.
    void qk_prepareTableViewData() override {}
    std::any qk_tableViewDataAt(const IndexPath&) override { return {}; }
    int qk_numberOfSections() override { return int(rows.size()); }
    int qk_numberOfRowsInSection(int section) override { return rows.at(section); }
    // Gives a Default-style cell with reuse identifier "Row" and text "section.row", for example
    // {1, 0} shows "1.0"; paths in noCellRows get nullptr instead.
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView*, const IndexPath& indexPath) override {
        if (noCellRows.contains(indexPath))
            return nullptr;
        auto cell = std::make_unique<TableViewCell>(TableViewCell::Style::Default, "Row");
        cell->textLabel()->setText(QString("%1.%2").arg(indexPath.section).arg(indexPath.row));
        return cell;
    }
    void qk_didSelectRowAt(TableView*, const IndexPath& indexPath) override { selected.append(indexPath); }
};

using Screen = ScreenOf<QKTableViewAdapterDelegate>;

// An estimate of 400 lets the self-sizing test tell the screen's estimate apart from the adapter's
// fallback of 100.
class SizingScreen : public ScreenOf<QKTableViewSelfSizingAdapterDelegate> {
public:
    qreal qk_estimatedRowHeight(TableView*) override { return 400; }
};

// Recognises the adapter's fallback cell: not null, empty reuse identifier and no QLabel anywhere
// among its children; a screen cell fails this because its identifier is "Row".
bool isPlainEmptyCell(const TableViewCell* cell) {
    return cell && cell->reuseIdentifier().isEmpty() && cell->findChildren<QLabel*>().isEmpty();
}

class AdapterTest : public UiTest {
protected:
    // The table is made a child of window, sized to its rect and shown, so rows get laid out and a
    // tap at a row's centre lands on it.
    void SetUp() override {
        UiTest::SetUp();
        table = new TableView(TableView::Style::Plain, window.get());
        table->setGeometry(window->rect());
        table->show();
    }
    TableView* table = nullptr;
};

TEST_F(AdapterTest, TheTableAsksTheScreenThroughTheAdapter) {
    Screen screen;
    screen.noCellRows = {{0, 1}};
    QKTableViewAdapter adapter;
    adapter.setUp(*table, &screen);

    EXPECT_EQ(table->dataSource(), &adapter);
    EXPECT_EQ(table->delegate(), &adapter);
    EXPECT_EQ(adapter.tableView(), table);
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRows(0), 3);
    EXPECT_EQ(table->numberOfRows(1), 2);

    // Cells only exist after the table has laid out, so the test polls until row {0, 0} is there
    // before reading it.
    ASSERT_TRUE(waitFor([&] { return table->cellForRow({0, 0}) != nullptr; }));
    EXPECT_EQ(table->cellForRow({0, 0})->textLabel()->text(), "0.0");
    // A row the screen has no cell for still gets a row: a plain, empty one.
    EXPECT_TRUE(isPlainEmptyCell(table->cellForRow({0, 1})));

    // rectForRow is in viewport coordinates, so the centre of row {1, 0} is mapped into window
    // coordinates before the tap.
    tap(table->viewport()->mapTo(window.get(), table->rectForRow({1, 0}).center().toPoint()));
    EXPECT_EQ(screen.selected, QList<IndexPath>({{1, 0}}));
}

// The screen dies at the end of the inner block while the adapter lives on. From then on the
// adapter reports no delegate, zero sections and rows, a plain empty cell, and drops selections.
TEST_F(AdapterTest, AReleasedScreenLeavesNoRowsAndPlainCells) {
    QKTableViewAdapter adapter;
    {
        Screen screen;
        adapter.setUp(*table, &screen);
        EXPECT_EQ(table->numberOfSections(), 2);
    }
    EXPECT_EQ(adapter.delegate(), nullptr);
    EXPECT_EQ(adapter.numberOfSections(table), 0);
    EXPECT_EQ(adapter.numberOfRows(table, 0), 0);
    EXPECT_TRUE(isPlainEmptyCell(adapter.cellForRow(table, {0, 0}).get()));
    adapter.didSelectRow(table, {0, 0}); // nobody to tell; must not crash
    // Reloading makes the table ask the adapter again, and it now sees zero sections.
    table->reloadData();
    EXPECT_EQ(table->numberOfSections(), 0);
}

// Destroying the adapter clears the table's data source and delegate, so the table no longer calls
// into it and reports zero sections.
TEST_F(AdapterTest, AReleasedAdapterNoLongerServesTheTable) {
    Screen screen;
    {
        QKTableViewAdapter adapter;
        adapter.setUp(*table, &screen);
    }
    EXPECT_EQ(table->dataSource(), nullptr);
    EXPECT_EQ(table->delegate(), nullptr);
    EXPECT_EQ(table->numberOfSections(), 0);
}

// The self-sizing adapter sets rowHeight to AutomaticDimension. It takes the estimate from a
// self-sizing screen, otherwise 100.
TEST_F(AdapterTest, SelfSizingRowsUseTheScreensEstimateElse100) {
    QKTableViewSelfSizingAdapter adapter;
    SizingScreen sizing;
    adapter.setUp(*table, &sizing);
    EXPECT_EQ(table->rowHeight(), TableView::AutomaticDimension);
    EXPECT_EQ(table->estimatedRowHeight(), 400);

    // Set up again with a screen that gives no estimate, then with none at all.
    Screen plain;
    adapter.setUp(*table, &plain);
    EXPECT_EQ(table->estimatedRowHeight(), 100);
    table->setEstimatedRowHeight(44);
    // Even with no screen, and after a hand-set estimate of 44, setting up again puts the estimate
    // back to 100.
    adapter.setUp(*table, nullptr);
    EXPECT_EQ(table->estimatedRowHeight(), 100);
    EXPECT_EQ(table->rowHeight(), TableView::AutomaticDimension);
}

// Header titles come from the list by section index: 0 and 1 hit, 2 (past the end) and -1 give a
// null QString; the index titles come back as given.
TEST_F(AdapterTest, SectionTitlesByIndexAndNoneBeyondTheList) {
    Screen screen;
    screen.rows = {1, 1, 1};
    QKTableViewSectionTitleAdatper adapter;
    adapter.setUp(*table, &screen);
    // This adapter applies the same fallback estimate of 100 as the self-sizing one.
    EXPECT_EQ(table->estimatedRowHeight(), 100);
    adapter.setTableViewSectionTitles({"Biển báo cấm", "Biển báo nguy hiểm"});
    adapter.setTableViewSectionIndexTitles({"C", "N"});

    EXPECT_EQ(adapter.titleForHeader(table, 0), "Biển báo cấm");
    EXPECT_EQ(adapter.titleForHeader(table, 1), "Biển báo nguy hiểm");
    EXPECT_EQ(adapter.titleForHeader(table, 2), QString());
    EXPECT_EQ(adapter.titleForHeader(table, -1), QString());
    EXPECT_EQ(adapter.sectionIndexTitles(table), QStringList({"C", "N"}));
}

// ---- paging layout

// A strip of equal tiles, one per page, starting at x 0.
class Strip : public platform::ui::CollectionViewDataSource, public QKCollectionViewLayoutDelegate {
public:
    int count = 20; // wider than the pages, so every offset below can be reached
    // 92 + 8 gives a pitch of 100 per tile, the page width that snapFrom and the expected offsets
    // use.
    qreal tileWidth = 92;
    qreal spacing = 8;
    int numberOfItems(platform::ui::CollectionView*, int) override { return count; }
    std::unique_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView*,
                                                                  const IndexPath&) override {
        // The layout tests read only offsets, so no cells are needed.
        return nullptr;
    }
    QSizeF customlayoutSizeForItemAt(platform::ui::CollectionView*, QKCollectionViewLayout*,
                                     const IndexPath&) override {
        return {tileWidth, 100};
    }
    QPointF customlayoutOriginForItemAt(platform::ui::CollectionView*, QKCollectionViewLayout*,
                                        const IndexPath& ip) override {
        // Item n starts at n * 100, for example item 3 at x 300.
        return {ip.item() * (tileWidth + spacing), 0};
    }
};

class PagingLayoutTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The view takes ownership of the layout, so its raw pointer is kept before the unique_ptr
        // is moved away.
        auto owned = std::make_unique<QKPagingCollectionViewLayout>();
        layout = owned.get();
        layout->setDelegate(&strip);
        // The layout's own numbers make a page 92 + 8 = 100 wide with 10 items, so pages run 0 to
        // 9, whatever strip.count says.
        layout->itemWidth = 92;
        layout->itemSpacing = 8;
        layout->itemCount = 10;
        view = new platform::ui::CollectionView(std::move(owned), window.get());
        view->setDataSource(&strip);
        // 200 points wide, so two pages show at once.
        view->setGeometry(0, 0, 200, 120);
        view->show();
        pageControl = new platform::ui::PageControl(window.get());
        pageControl->setNumberOfPages(10);
        // Ten dots, one per item, so every page the snap can reach has a dot.
        layout->pageControl = pageControl;
        QCoreApplication::processEvents();
    }

    // Where a drag that ended at pages * page width, moving at velocity, comes to rest.
    QPointF snapFrom(qreal pages, qreal velocity) {
        // The proposed offset {123, 45} is arbitrary. The expectations show the target comes from
        // the view's offset and the velocity, with y always 0.
        view->setContentOffset({pages * 100, 0});
        return layout->targetContentOffset({123, 45}, {velocity, 0});
    }

    Strip strip;
    QKPagingCollectionViewLayout* layout = nullptr;
    platform::ui::CollectionView* view = nullptr;
    platform::ui::PageControl* pageControl = nullptr;
};

// The cases show the rule: at zero velocity the page rounds (1.5 to 2, 1.4 to 1). Positive
// velocity goes one past the floor (2.3 to 3) and negative one below the ceiling (2.3 to 2, 2 to
// 1). The result is clamped to 0 through 9 (0 at -1 gives 0, 9 at +1 gives 9).
TEST_F(PagingLayoutTest, SnapsByVelocityAndClampsToTheItems) {
    struct Case {
        qreal fromPage;
        qreal velocity;
        int page;
    };
    const Case cases[] = {
        {1.5, 0, 2}, {1.4, 0, 1},    {2, -0.1, 1}, {2, 0.1, 3}, {2.3, -1, 2}, {2.3, 1, 3},
        {0.5, 0, 1}, {0.2, -0.5, 0}, {0, -1, 0},   {8.6, 1, 9}, {9, 1, 9},    {9, 0, 9},
    };
    for (const Case& c : cases) {
        // Reset to 5 before each case, so a matching currentPage proves the snap moved the dot.
        pageControl->setCurrentPage(5);
        const QPointF target = snapFrom(c.fromPage, c.velocity);
        EXPECT_EQ(target, QPointF(c.page * 100, 0)) << "from " << c.fromPage << " at " << c.velocity;
        EXPECT_EQ(pageControl->currentPage(), c.page) << "from " << c.fromPage << " at " << c.velocity;
    }
}

TEST_F(PagingLayoutTest, TheLeftInsetShiftsTheTarget) {
    view->setContentInset({16, 0, 16, 0});
    // With a left inset of 16, offset 284 is 300 from the content edge, page 3; the target is 3 *
    // 100 - 16 = 284.
    view->setContentOffset({284, 0}); // 2.84 pages
    EXPECT_EQ(layout->targetContentOffset({0, 0}, {0, 0}), QPointF(284, 0));
    EXPECT_EQ(pageControl->currentPage(), 3);
}

TEST_F(PagingLayoutTest, APageOutsideThePageControlLeavesItAlone) {
    // Fewer dots than items: the dot count itself is no page.
    pageControl->setNumberOfPages(3);
    pageControl->setCurrentPage(1);
    // Page 3 has no dot when there are only 3 dots (0 to 2), so currentPage stays 1.
    EXPECT_EQ(snapFrom(3, 0), QPointF(300, 0));
    EXPECT_EQ(pageControl->currentPage(), 1);

    // No items: page -1, one page width left of the inset, dots untouched.
    layout->itemCount = 0;
    view->setContentInset({16, 0, 16, 0});
    // With no items the page comes out as -1, so the target is -1 * 100 - 16.
    EXPECT_EQ(snapFrom(0, 0), QPointF(-100 - 16, 0));
    EXPECT_EQ(pageControl->currentPage(), 1);
}

// Released by the pointer, with the inset the dashboard gives its carousel; the glide runs on the clock.
TEST_F(PagingLayoutTest, AReleaseComesToRestOnAWholeTileAndTheDotFollows) {
    // Animations are on, so a release glides; clock.advance lets the glide finish before the
    // offset is read.
    platform::ui::Animation::setEnabled(true);
    view->setContentInset({16, 0, 16, 0});
    struct Case {
        const char* name;
        int dx; // finger movement; left shows the next tile
        bool fling;
        int page;
    };
    // Each case starts on page 3, at offset 284 with the inset. A fling of 30 or 70 moves exactly
    // one page. A slow drag moves one page at 60 but stays put at 30.
    const Case cases[] = {
        {"flick left", -30, true, 4},      {"flick right", 30, true, 2},
        {"long flick left", -70, true, 4}, {"slow drag left", -60, false, 4},
        {"slow drag right", 60, false, 2}, {"short slow drag", -30, false, 3},
    };
    const QPoint middle(100, 60);
    for (const Case& c : cases) {
        // The start offset is page 3 minus the left inset, so the view sits exactly on page 3.
        view->setContentOffset({3 * 100 - 16, 0});
        pageControl->setCurrentPage(3);
        drag(middle, middle + QPoint(c.dx, 0), 6, c.fling);
        clock.advance(1);
        EXPECT_EQ(view->contentOffset().x(), c.page * 100 - 16) << c.name;
        EXPECT_EQ(view->contentOffset().y(), 0) << c.name;
        EXPECT_EQ(pageControl->currentPage(), c.page) << c.name;
    }
}

// Checks the default spacing, width and count. With no collection view, targetContentOffset
// returns the proposal unchanged, whatever the velocity.
TEST(PagingLayout, WithoutACollectionViewTheProposalStands) {
    QKPagingCollectionViewLayout layout;
    EXPECT_EQ(layout.itemSpacing, 8);
    EXPECT_EQ(layout.itemWidth, 8);
    EXPECT_EQ(layout.itemCount, 0);
    EXPECT_EQ(layout.targetContentOffset({37, 12}, {1, 0}), QPointF(37, 12));
}

} // namespace
