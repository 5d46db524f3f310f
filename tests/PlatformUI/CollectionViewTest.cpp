/*
 * Tests CollectionView with its flow layout and with a layout that reads item frames from a table.
 * Items serves as both data source and delegate. It supplies the item count and an optional item
 * size, and it records the index paths that are displayed and selected. The fixture's show puts
 * the collection view alone in a margin-free layout, registers the "Item" cell, wires Items in and
 * installs the screen as root. Together the tests cover the flow layout's wrapping arithmetic,
 * cells only for on-screen items, settling on a page after a drag, and reloading.
 */
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "Platform/UI/CollectionViewFlowLayout.h"
#include "UiTestSupport.h"

#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// A layout of the kind screens bring: every item at the frame a table of frames gives.
class FrameLayout : public CollectionViewLayout {
public:
    // Item i of section 0 sits at frames[i]. No other section has items.
    std::vector<QRectF> frames;
    // Counts prepare calls. The test expects exactly one after the first show.
    int prepared = 0;
    void prepare() override { ++prepared; }
    QSizeF collectionViewContentSize() const override {
        // The size is the union's right and bottom, not its width and height, so space left of or
        // above the first frame still counts. With no frames it is 0 by 0.
        QRectF all;
        for (const QRectF& f : frames)
            all = all.united(f);
        return QSizeF(all.right(), all.bottom());
    }
    QList<LayoutAttributes> layoutAttributesForElements(const QRectF& rect) const override {
        QList<LayoutAttributes> found;
        // Returns every frame that touches rect, in index order.
        for (int i = 0; i < int(frames.size()); ++i)
            if (frames[i].intersects(rect))
                found.append({{0, i}, frames[i]});
        return found;
    }
    std::optional<LayoutAttributes> layoutAttributesForItem(const IndexPath& ip) const override {
        // Any other section, or a row outside the table, gives no attributes.
        if (ip.section != 0 || ip.row < 0 || ip.row >= int(frames.size()))
            return std::nullopt;
        return LayoutAttributes{ip, frames[ip.row]};
    }
    // Pages of 300 points.
    QPointF targetContentOffset(QPointF proposed, QPointF) const override {
        // Rounds the proposed x to the nearest multiple of 300 and keeps y. A proposal of 6100
        // becomes 6000, and 6200 becomes 6300.
        return QPointF(std::round(proposed.x() / 300) * 300, proposed.y());
    }
};

class Items : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 0;
    // Left empty, the layout falls back to its own itemSize.
    std::optional<QSizeF> size;
    QList<IndexPath> selected, displayed;
    int numberOfItems(CollectionView*, int) override { return count; }
    std::unique_ptr<CollectionViewCell> cellForItem(CollectionView* cv, const IndexPath& ip) override {
        // Dequeues by the identifier that show registers.
        return cv->dequeueReusableCell("Item", ip);
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, CollectionViewLayout*, const IndexPath&) override {
        return size;
    }
    void willDisplayCell(CollectionView*, CollectionViewCell*, const IndexPath& ip) override {
        displayed.append(ip);
    }
    void didSelectItem(CollectionView*, const IndexPath& ip) override { selected.append(ip); }
};

class CollectionViewTest : public UiTest {
protected:
    CollectionView* show(std::unique_ptr<CollectionViewLayout> layout, Items& items) {
        auto screen = std::make_unique<ViewController>();
        auto* l = new QVBoxLayout(screen->view());
        // Zero margins make the collection view fill the screen's view, which the expected
        // positions below rely on.
        l->setContentsMargins(0, 0, 0, 0);
        auto* cv = new CollectionView(std::move(layout));
        cv->registerCell("Item", [] { return std::make_unique<CollectionViewCell>(); });
        l->addWidget(cv);
        cv->setDataSource(&items);
        cv->setDelegate(&items);
        window->setRootViewController(std::move(screen));
        return cv;
    }
};

TEST_F(CollectionViewTest, FlowLayoutWrapsLinesWithItsSpacingAndInsets) {
    auto flow = std::make_unique<CollectionViewFlowLayout>();
    flow->itemSize = QSizeF(100, 40);
    flow->minimumInteritemSpacing = 20;
    flow->minimumLineSpacing = 8;
    flow->sectionInset = QMarginsF(16, 10, 16, 10);
    CollectionViewFlowLayout* f = flow.get();
    Items items;
    items.count = 7;
    show(std::move(flow), items);
    // 390 wide: three items of 100 with 20 between them fit in the 358 inside the insets.
    const QList<QPointF> expected = {{16, 10},  {136, 10}, {256, 10}, {16, 58},
                                     {136, 58}, {256, 58}, {16, 106}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(f->layoutAttributesForItem({0, i})->frame.topLeft(), expected[i]) << i;
    // The last line's top plus the item height plus the bottom inset: 106 + 40 + 10 = 156.
    EXPECT_EQ(f->collectionViewContentSize().height(), 106 + 40 + 10);
    EXPECT_FALSE(f->layoutAttributesForItem({0, 7}));
    EXPECT_FALSE(f->layoutAttributesForItem({1, 0}));
    // The delegate's size wins over itemSize.
    items.size = QSizeF(180, 30);
    // Without invalidation the cached frames would keep the old size. At 180 wide only one item
    // fits on a line (180+20+180 = 380 > 358), so item 1 starts the second line at 10+30+8 = 48.
    f->invalidateLayout();
    EXPECT_EQ(f->layoutAttributesForItem({0, 1})->frame, QRectF(16, 48, 180, 30));
}

TEST_F(CollectionViewTest, LayoutObjectPlacesItemsAndOnlyThoseOnScreenGetCells) {
    auto frames = std::make_unique<FrameLayout>();
    for (int i = 0; i < 40; ++i)
        frames->frames.push_back(QRectF(i * 300, 0, 290, 200));
    FrameLayout* layout = frames.get();
    Items items;
    items.count = 40;
    CollectionView* cv = show(std::move(frames), items);
    EXPECT_EQ(layout->prepared, 1);
    // Frames 0–290 and 300–590 meet the visible width. The third, starting at 600, does not.
    EXPECT_EQ(cv->indexPathsForVisibleItems(), QList<IndexPath>({{0, 0}, {0, 1}}));
    EXPECT_EQ(cv->cellForItem({0, 1})->geometry(), QRect(300, 0, 290, 200));
    cv->scrollToItem({0, 20}, CollectionView::ScrollPosition::Start, false);
    EXPECT_EQ(cv->indexPathsForVisibleItems().first(), (IndexPath{0, 20}));
    // Cells are reused, so scrolling past twenty items keeps at most four alive.
    EXPECT_LE(cv->liveCellCount(), 4);
    tap(centerOf(cv->cellForItem({0, 20})));
    EXPECT_EQ(items.selected, QList<IndexPath>({{0, 20}}));
    // A drag that stops between pages settles on the nearer page.
    const QPoint c = centerOf(cv->cellForItem({0, 20}));
    // Starting from 6000, a 100-point drag proposes 6100, which rounds back to 6000. A 200-point
    // drag proposes 6200, which rounds to 6300.
    drag(c, c - QPoint(100, 0));
    EXPECT_EQ(cv->contentOffset(), QPointF(20 * 300, 0));
    drag(c, c - QPoint(200, 0));
    EXPECT_EQ(cv->contentOffset(), QPointF(21 * 300, 0));
}

TEST_F(CollectionViewTest, ReloadAsksTheDataSourceAgain) {
    Items items;
    items.count = 3;
    CollectionView* cv = show(std::make_unique<CollectionViewFlowLayout>(), items);
    EXPECT_EQ(cv->numberOfItems(0), 3);
    items.count = 0;
    cv->reloadData();
    EXPECT_EQ(cv->numberOfItems(0), 0);
    EXPECT_TRUE(cv->visibleCells().isEmpty());
    // An identifier that was never registered gives nullptr. Right after it, the test expects
    // exactly one line in the home's log.
    EXPECT_EQ(cv->dequeueReusableCell("Nothing", {0, 0}), nullptr);
    EXPECT_EQ(home.logLines().size(), 1);
}

} // namespace
