/*
 * Exercises QKCollectionViewLayout and the collection-view base classes. FramesScreen feeds the
 * layout fixed frames through its qkcv_ origin and size hooks and logs each question in asked.
 * This lets the tests compare the content size, the attribute rectangles and the order of delegate
 * calls after a prepare. Other tests check that a layout with no delegate places nothing and
 * forgets a destroyed delegate, and that shown cells sit at their frames and pass taps to the
 * selection hook. The last tests show that an unoverridden controller has one empty section and
 * that a table row hosting its own collection view loads its items and reports their taps.
 */
#include "Platform/UI/CollectionView.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKBaseCollectionViewController.h"
#include "QKKit/Base/QKBaseTableViewController.h"
#include "QKKit/Base/QKCollectionTableViewCell.h"
#include "QKKit/Base/QKCollectionViewCell.h"
#include "QKKit/Base/QKCollectionViewLayout.h"
#include "QKKit/Base/QKNavigationController.h"

#include <QVBoxLayout>

using namespace platform::ui;

namespace {

class NumberCell : public QKCollectionViewCell {
    Q_OBJECT
public:
    // Stays -1 unless qkcv_cellForItemIn has set it, so a visible cell holding 1 proves it came
    // through that hook.
    int number = -1;
};

// Places its items where a list of frames says, and notes every question the layout asks.
class FramesScreen : public QKBaseCollectionViewController {
    Q_OBJECT
public:
    // Indexed by item. Both sections report this count, but only section 0 is laid out.
    QList<QRectF> frames;
    QStringList asked;
    QList<IndexPath> displayed, selected;

    void setUpUIOnViewDidLoad() override {
        // Registration comes before any dequeueReusableCellIn call on this view.
        NumberCell::registerCellIn<NumberCell>(collectionView());
        collectionView()->setCollectionViewLayout(std::make_unique<QKCollectionViewLayout>());
        connectCollectionView(collectionView());
    }
    QKCollectionViewLayout* layout() const {
        // The static_cast holds because setUpUIOnViewDidLoad installs a QKCollectionViewLayout.
        return static_cast<QKCollectionViewLayout*>(collectionView()->collectionViewLayout());
    }
    int qkcv_numberOfSectionsIn(CollectionView*) override { return 2; }
    int qkcv_numberOfItemsIn(CollectionView*, int) override { return int(frames.size()); }
    // The item index stays below frames.size() because qkcv_numberOfItemsIn reports exactly that
    // count.
    QPointF qkcv_originForItemIn(CollectionView*, const IndexPath& ip) override {
        asked.append(QStringLiteral("origin %1").arg(ip.item()));
        return frames[ip.item()].topLeft();
    }
    QSizeF qkcv_sizeForItemIn(CollectionView*, const IndexPath& ip) override {
        asked.append(QStringLiteral("size %1").arg(ip.item()));
        return frames[ip.item()].size();
    }
    std::unique_ptr<CollectionViewCell> qkcv_cellForItemIn(CollectionView* cv, const IndexPath& ip) override {
        std::unique_ptr<NumberCell> cell = NumberCell::dequeueReusableCellIn<NumberCell>(cv, ip);
        cell->number = ip.item();
        return cell;
    }
    void qkcv_willDisplaycellIn(CollectionView*, CollectionViewCell*, const IndexPath& at) override {
        displayed.append(at);
    }
    void qkcv_didSelectItemIn(CollectionView*, const IndexPath& ip) override { selected.append(ip); }
};

class QKCollectionViewTest : public UiTest {
protected:
    FramesScreen* show(QList<QRectF> frames) {
        auto screen = std::make_unique<FramesScreen>();
        screen->frames = std::move(frames);
        FramesScreen* s = screen.get();
        window->setRootViewController(std::make_unique<QKNavigationController>(std::move(screen)));
        QCoreApplication::processEvents();
        return s;
    }
    static QList<QRectF> framesOf(const QList<LayoutAttributes>& attributes) {
        QList<QRectF> list;
        for (const LayoutAttributes& a : attributes)
            list.append(a.frame);
        return list;
    }
};

TEST_F(QKCollectionViewTest, LayoutPlacesEachItemWhereItsDelegateSays) {
    struct Case {
        const char* what;
        QList<QRectF> frames;
        QSizeF contentSize;
    };
    // The content size is the largest right and bottom edge over all items. The overlapping case
    // gives 0 + 300 = 300 by 50 + 400 = 450, and the gap case gives 200 + 10 = 210 by 300 + 10 =
    // 310, because space before the first item is not subtracted.
    const Case cases[] = {
        {"no items", {}, {0, 0}},
        {"a row and a wide item below", {{0, 0, 100, 50}, {120, 0, 100, 50}, {0, 60, 220, 40}}, {220, 100}},
        {"zero-sized items count by their origin", {{30, 40, 0, 0}, {10, 5, 0, 0}}, {30, 40}},
        {"overlapping items", {{0, 0, 300, 300}, {50, 50, 100, 400}}, {300, 450}},
        {"a gap before the first", {{200, 300, 10, 10}}, {210, 310}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FramesScreen* screen = show(c.frames);
        QKCollectionViewLayout* layout = screen->layout();
        EXPECT_EQ(layout->collectionViewContentSize(), c.contentSize);
        // One entry for the laid-out section and none when it has no items, even though the screen
        // reports two sections.
        ASSERT_EQ(layout->layoutAttributesData().size(), c.frames.isEmpty() ? 0 : 1);
        // Starting at -1 also covers zero-sized items and items whose origin is 0.
        const QList<LayoutAttributes> all = layout->layoutAttributesForElements({-1, -1, 10000, 10000});
        EXPECT_EQ(framesOf(all), c.frames);
        for (int i = 0; i < all.size(); ++i)
            EXPECT_EQ(all[i].indexPath, IndexPath::forItem(i, 0));
        // Only section 0 is laid out, however many sections there are.
        EXPECT_FALSE(layout->layoutAttributesForItem(IndexPath::forItem(0, 1)).has_value());
        // The index just past the last item has no attributes.
        EXPECT_FALSE(
            layout->layoutAttributesForItem(IndexPath::forItem(int(c.frames.size()), 0)).has_value());
        // Each item is asked its origin, then its size, once per preparation.
        QStringList expected;
        for (int i = 0; i < c.frames.size(); ++i)
            expected << QStringLiteral("origin %1").arg(i) << QStringLiteral("size %1").arg(i);
        // The log is cleared first, so only the calls of this one prepare are compared.
        screen->asked.clear();
        layout->prepare();
        EXPECT_EQ(screen->asked, expected);
    }
}

TEST_F(QKCollectionViewTest, RectangleQueriesAnswerTheItemsTheyTouchInItemOrder) {
    FramesScreen* screen = show({{0, 0, 100, 50}, {120, 0, 100, 50}, {0, 60, 220, 40}});
    QKCollectionViewLayout* layout = screen->layout();
    struct Case {
        QRectF rect;
        QList<int> items;
    };
    // Item 0 spans x 0 to 100 and item 1 spans x 120 to 220. The second rectangle spans x 100 to
    // 120 and touches them only at their edges, so edge contact does not count. The third spans x
    // 110 to 130 and y 10 to 70, so it meets item 1 and item 2 but not item 0. The fifth, at
    // 50,45, lies inside item 0 only.
    const Case cases[] = {
        {{300, 300, 50, 50}, {}}, // touches nothing
        {{100, 0, 20, 50}, {}},   // the gap between the first two, edges only
        {{110, 10, 20, 60}, {1, 2}}, {{0, 0, 220, 100}, {0, 1, 2}}, {{50, 45, 1, 1}, {0}},
    };
    for (const Case& c : cases) {
        QList<int> items;
        // Results come back in item order, whatever the order of overlap.
        for (const LayoutAttributes& a : layout->layoutAttributesForElements(c.rect))
            items.append(a.indexPath.item());
        EXPECT_EQ(items, c.items) << c.rect.x() << "," << c.rect.y() << " " << c.rect.width() << "x"
                                  << c.rect.height();
    }
    EXPECT_EQ(layout->layoutAttributesForItem(IndexPath::forItem(2, 0))->frame, QRectF(0, 60, 220, 40));
}

TEST_F(QKCollectionViewTest, LayoutWithoutADelegatePlacesNothing) {
    FramesScreen* screen = show({{0, 0, 100, 50}});
    QKCollectionViewLayout* layout = screen->layout();
    layout->setDelegate(nullptr);
    // After the delegate is cleared, a new prepare drops the earlier attributes and content size.
    layout->prepare();
    EXPECT_EQ(layout->collectionViewContentSize(), QSizeF(0, 0));
    EXPECT_TRUE(layout->layoutAttributesForElements({0, 0, 1000, 1000}).isEmpty());
    // A delegate that goes away is forgotten.
    {
        FramesScreen gone;
        layout->setDelegate(&gone);
    }
    // gone was destroyed at the end of the block, and the layout reports null instead of the dead
    // object.
    EXPECT_EQ(layout->delegate(), nullptr);
}

TEST_F(QKCollectionViewTest, ItemsShowAtTheirFramesAndTapsReachTheHooks) {
    FramesScreen* screen = show({{10, 10, 100, 100}, {150, 10, 100, 100}, {10, 5000, 100, 100}});
    CollectionView* cv = screen->collectionView();
    // The third item's origin at y 5000 lies outside the viewport, so no cell is made for it and
    // its display hook is not called.
    ASSERT_EQ(cv->visibleCells().size(), 2); // the third is far below
    EXPECT_EQ(screen->displayed, QList<IndexPath>({IndexPath::forItem(0, 0), IndexPath::forItem(1, 0)}));
    auto* second = qobject_cast<NumberCell*>(cv->cellForItem(IndexPath::forItem(1, 0)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->number, 1);
    // The cell's geometry is item 1's frame exactly, so the layout's frames are used as given.
    EXPECT_EQ(second->geometry(), QRect(150, 10, 100, 100));
    tap(second);
    EXPECT_EQ(screen->selected, QList<IndexPath>({IndexPath::forItem(1, 0)}));
}

TEST_F(QKCollectionViewTest, AnOwnerThatOverridesNothingShowsOneEmptySection) {
    auto screen = std::make_unique<QKBaseCollectionViewController>();
    QKBaseCollectionViewController* s = screen.get();
    // The controller is the root here, without a navigation controller around it.
    window->setRootViewController(std::move(screen));
    QCoreApplication::processEvents();
    EXPECT_EQ(s->collectionView()->numberOfSections(), 1);
    EXPECT_EQ(s->collectionView()->numberOfItems(0), 0);
    // The base size hook answers zero when it is not overridden.
    EXPECT_EQ(s->qkcv_sizeForItemIn(s->collectionView(), {}), QSizeF(0, 0));
}

// A table row hosting a horizontal strip of items.
class CarouselCell : public QKCollectionTableViewCell {
    Q_OBJECT
public:
    // The collection view is fixed at 120 high to match the row height CarouselScreen gives.
    CarouselCell() {
        auto* layout = new QVBoxLayout(contentView());
        layout->setContentsMargins(0, 0, 0, 0);
        auto* cv = new CollectionView(std::make_unique<QKCollectionViewLayout>(), contentView());
        cv->setFixedHeight(120);
        layout->addWidget(cv);
        NumberCell::registerCellIn<NumberCell>(cv);
        connectCollectionView(cv);
    }
    // 0 until qkcv_prepareData runs, so the carousel is empty until it is reloaded with
    // preparation.
    int count = 0;
    QList<IndexPath> selected;

    void qkcv_prepareData() override { count = 4; }
    int qkcv_numberOfItemsIn(CollectionView*, int) override { return count; }
    QPointF qkcv_originForItemIn(CollectionView*, const IndexPath& ip) override {
        // Items 0 to 3 sit at x 0, 90, 180 and 270. Each is 80 wide, which leaves a 10 gap between
        // neighbours.
        return {ip.item() * 90.0, 10};
    }
    QSizeF qkcv_sizeForItemIn(CollectionView*, const IndexPath&) override { return {80, 100}; }
    std::unique_ptr<CollectionViewCell> qkcv_cellForItemIn(CollectionView* cv, const IndexPath& ip) override {
        return NumberCell::dequeueReusableCellIn<NumberCell>(cv, ip);
    }
    void qkcv_didSelectItemIn(CollectionView*, const IndexPath& ip) override { selected.append(ip); }
};

class CarouselScreen : public QKBaseTableViewController {
    Q_OBJECT
public:
    int qk_numberOfSections() override { return 1; }
    int qk_numberOfRowsInSection(int) override { return 1; }
    qreal qk_heightForRowAt(TableView*, const IndexPath&) override { return 120; }
    std::unique_ptr<TableViewCell> qk_cellForRowAt(TableView* t, const IndexPath&) override {
        return QKTableViewCell::newCell<CarouselCell>(t);
    }
    // The carousel reloads each time its row is displayed, so a reused cell refreshes its items.
    void qk_updateUIOnWillDisplayFor(TableView*, TableViewCell* cell, const IndexPath&) override {
        if (auto* carousel = qobject_cast<CarouselCell*>(cell))
            carousel->qkcv_reloadData(true);
    }
};

TEST_F(QKCollectionViewTest, ACarouselRowShowsItsItemsAndHearsTheirTaps) {
    auto screen = std::make_unique<CarouselScreen>();
    CarouselScreen* s = screen.get();
    window->setRootViewController(std::make_unique<QKNavigationController>(std::move(screen)));
    QCoreApplication::processEvents();
    auto* carousel = qobject_cast<CarouselCell*>(s->tableView()->cellForRow({0, 0}));
    ASSERT_NE(carousel, nullptr);
    CollectionView* cv = carousel->collectionView();
    // The inner collection view lays out after the row appears, so the test waits for its four
    // cells.
    ASSERT_TRUE(waitFor([&] { return cv->visibleCells().size() == 4; }));
    tap(cv->cellForItem(IndexPath::forItem(2, 0)));
    EXPECT_EQ(carousel->selected, QList<IndexPath>({IndexPath::forItem(2, 0)}));
}

} // namespace

#include "QKCollectionViewTest.moc"
