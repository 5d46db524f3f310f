/*
 * Tests a view that fills itself with a gradient layer. The eight named points map to unit
 * coordinates, and a static gradient is drawn and follows the view's size. An animated gradient
 * steps through colour sets until it is removed. Drawn colours are read back by grabbing the view,
 * and the animated steps are seen by polling the layer's colours.
 */
#include "QKKit/Extensions/QKGradientView.h"
#include "PlatformUI/UiTestSupport.h"

using P = QKGradientView::Point;

namespace {

const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255);

TEST(QKGradientView, PointsByRawValue) {
    // Raw values 0 to 3 are the edge midpoints, and 4 to 7 are the corners; for example, raw 2
    // gives (1, 0.5), the middle of the right edge.
    const std::pair<int, QPointF> cases[] = {{0, {0, 0.5}}, {1, {0.5, 0}}, {2, {1, 0.5}}, {3, {0.5, 1}},
                                             {4, {0, 0}},   {5, {1, 0}},   {6, {0, 1}},   {7, {1, 1}}};
    for (const auto& [raw, unit] : cases) {
        SCOPED_TRACE(raw);
        const std::optional<P> point = QKGradientView::pointFromRawValue(raw);
        ASSERT_TRUE(point);
        EXPECT_EQ(QKGradientView::unitPoint(*point), unit);
    }
    // Values just outside 0 to 7 give no point.
    EXPECT_FALSE(QKGradientView::pointFromRawValue(8));
    EXPECT_FALSE(QKGradientView::pointFromRawValue(-1));
}

class QKGradientViewTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        view = new QKGradientView(window.get());
        view->setGeometry(0, 100, 300, 100);
        view->show();
    }
    // Grabs the whole view on each call, so every read sees the current drawing.
    QColor pixel(int x, int y) const { return view->grab().toImage().pixelColor(x, y); }
    QKGradientView* view = nullptr;
};

TEST_F(QKGradientViewTest, StaticGradientIsDrawnAndAnEmptyListChangesNothing) {
    view->addStaticGradient(P::left, P::right, QList<QColor>{kRed, kBlue});
    QKGradientLayer* layer = view->gradientLayer();
    EXPECT_EQ(layer->superlayer(), view);
    EXPECT_EQ(layer->frame(), QRectF(0, 0, 300, 100));
    EXPECT_EQ(pixel(0, 50).red(), 255);
    // Ranges, not exact values, for the last column, which lies one pixel short of the gradient's
    // end.
    EXPECT_GE(pixel(299, 50).blue(), 245);
    EXPECT_LT(pixel(299, 50).red(), 5);

    view->addStaticGradient(P::top, P::bottom, QList<QColor>{});
    view->addStaticGradient(P::top, P::bottom, std::nullopt);
    // An empty or absent colour list leaves the earlier colours and start point untouched.
    EXPECT_EQ(layer->colors(), (QList<QColor>{kRed, kBlue}));
    EXPECT_EQ(layer->startPoint(), QPointF(0, 0.5));

    // The layer follows the view's size.
    view->resize(200, 50);
    EXPECT_EQ(layer->frame(), QRectF(0, 0, 200, 50));
}

TEST_F(QKGradientViewTest, AnimatedGradientCyclesThroughTheSetsUntilRemoved) {
    const QList<QList<QColor>> sets = {{kRed, kRed}, {kGreen, kGreen}, {kBlue, kBlue}};
    view->addAnimatedGradient(P::top, P::bottom, 0.05, sets);
    QKGradientLayer* layer = view->gradientLayer();
    EXPECT_EQ(layer->colors(), sets[0]); // set 0 at once
    EXPECT_TRUE(layer->hasAnimation("_animationKeyChangeColor"));

    // The colours the layer is given, in order: 0, 1, 2, 0, ...
    QList<int> seen = {0};
    // Records each change of set and stops after five, which proves the cycle wraps from set 2
    // back to 0 and then goes on to 1.
    waitFor([&] {
        const int now = int(sets.indexOf(layer->colors()));
        if (now != seen.last())
            seen.append(now);
        return seen.size() == 5;
    });
    EXPECT_EQ(seen, QList<int>({0, 1, 2, 0, 1}));

    view->removeAnimatedGradient();
    const QList<QColor> kept = layer->colors();
    EXPECT_FALSE(layer->hasAnimation("_animationKeyChangeColor"));
    // Waits long enough for several cycles to prove no timer still changes the colours after
    // removal.
    QTest::qWait(200);
    EXPECT_EQ(layer->colors(), kept);
    EXPECT_FALSE(layer->hasAnimation("_animationKeyChangeColor"));

    // A new cycle starts over at set 0.
    view->addAnimatedGradient(P::top, P::bottom, 0.05, sets);
    EXPECT_EQ(layer->colors(), sets[0]);
    // After the restart, set 1 must follow set 0, as in the first cycle.
    EXPECT_TRUE(waitFor([&] { return layer->colors() == sets[1]; }));
}

} // namespace
