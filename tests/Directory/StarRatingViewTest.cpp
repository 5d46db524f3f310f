// The star rating view: the pictures drawn for a rating, the rating for a place along the row, and the tap
// and drag that set it when interaction is allowed.
#include "CustomUI/View/QRVBusinessImage.h"
#include "CustomUI/View/QRVReviewRatingInteractiveView.h"
#include "CustomUI/View/QRVReviewRatingInteractiveViewDelegate.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QLabel>
#include <QLayout>

#include <cmath>

namespace {

using View = QRVReviewRatingInteractiveView;

// The star pictures the view shows, as "F" (full), "H" (half) and "E" (empty).
QString stars(const View& view, const QString& full, const QString& half) {
    // Each star label is matched by pixmap cache key against the two named images, so any picture
    // other than those two reads as E.
    QString drawn;
    for (QLabel* star : view.imgStars) {
        const qint64 key = star->pixmap().cacheKey();
        drawn += key == QRVBusinessImage::named(full).cacheKey()   ? "F"
                 : key == QRVBusinessImage::named(half).cacheKey() ? "H"
                                                                   : "E";
    }
    return drawn;
}

// Both styles are checked because each draws from its own image pair. The cases show the rule:
// negative, zero, NaN and anything under 0.5 draw all empty; 3.4 gives three full; 3.5 adds a
// half; 4.75 still shows only a half fifth star; values above 5 stop at five full.
TEST(StarRatingView, StarsForARating) {
    struct Case {
        double rateValue;
        const char* drawn;
    };
    const Case cases[] = {
        {-1, "EEEEE"},  {0, "EEEEE"},   {std::nan(""), "EEEEE"}, {0.49, "EEEEE"}, {0.5, "HEEEE"},
        {1.0, "FEEEE"}, {3.4, "FFFEE"}, {3.5, "FFFHE"},          {4.5, "FFFFH"},  {4.75, "FFFFH"},
        {5, "FFFFF"},   {7, "FFFFF"},
    };
    // One view is reused, so each case sets rateValue and calls reloadRating before the pictures
    // are read.
    View view;
    for (const View::Style style : {View::Style::bigBlue, View::Style::yellow}) {
        view.style = style;
        const bool blue = style == View::Style::bigBlue;
        const QString full = blue ? "icon_star_rate_fill" : "icon_star_full";
        const QString half = blue ? "icon_star_rate_half" : "icon_star_half";
        for (const Case& c : cases) {
            view.rateValue = c.rateValue;
            view.reloadRating();
            EXPECT_EQ(stars(view, full, half), c.drawn) << c.rateValue;
        }
    }
}

// Assigning style alone leaves the width constraint at 25. Only applyStyle resizes: yellowSmall
// gives 11 with spacing 2, and yellow gives 16 with spacing 4.
TEST(StarRatingView, StylesSetTheStarSizeOnlyWhenApplied) {
    View view;
    EXPECT_EQ(view.constraintImageWidth->constant(), 25);
    view.style = View::Style::yellowSmall;
    EXPECT_EQ(view.constraintImageWidth->constant(), 25);
    view.applyStyle();
    EXPECT_EQ(view.constraintImageWidth->constant(), 11);
    EXPECT_EQ(view.stackviewContainer->layout()->spacing(), 2);
    view.style = View::Style::yellow;
    view.applyStyle();
    EXPECT_EQ(view.imgStars.back()->width(), 16);
    EXPECT_EQ(view.stackviewContainer->layout()->spacing(), 4);
}

TEST(StarRatingView, APlaceAlongTheRowGivesAWholeRating) {
    View view;
    // With a 200-wide row, each star spans 40. The cases give the ceiling of x/40, clamped to
    // 1..5: 40 gives 1, 40.5 gives 2, 120.1 gives 4, and -5 or 900 clamp to 1 or 5.
    view.resize(200, 30); // fifths of 40
    struct Case {
        qreal x;
        double rating;
    };
    const Case cases[] = {{-5, 1},    {0, 1},   {40, 1},  {40.5, 2}, {80, 2},
                          {120.1, 4}, {199, 5}, {200, 5}, {900, 5}};
    for (const Case& c : cases)
        EXPECT_EQ(view.rateValueForLocationX(c.x), c.rating) << c.x;
    // logNumber always keeps at least one decimal, so 18 prints as "18.0".
    EXPECT_EQ(View::logNumber(120.5), "120.5");
    EXPECT_EQ(View::logNumber(18), "18.0");
    EXPECT_EQ(View::logNumber(0.1), "0.1");
}

// The fixture is its own delegate, so every value the view reports lands in told.
class StarRatingViewTouchTest : public UiTest, public QRVReviewRatingInteractiveViewDelegate {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window->setRootViewController(std::make_unique<platform::ui::ViewController>());
        view = new View(window->rootViewController()->view());
        // A 250-wide view gives 50 per star, so a tap at x 120 is ceil(2.4) = 3.
        view->setGeometry(40, 300, 250, 40); // fifths of 50
        view->delegate = this;
        view->show();
    }
    void reviewRatingView(View* changed, double value) override {
        EXPECT_EQ(changed, view);
        told << value;
    }
    // Converts a view-local x at height 20 into window coordinates for tap and drag.
    QPoint place(qreal x) const { return view->mapTo(window.get(), QPoint(int(x), 20)); }

    View* view = nullptr;
    QList<double> told;
};

TEST_F(StarRatingViewTouchTest, TapsAndDragsSetTheRatingWhenAllowed) {
    tap(place(120));
    EXPECT_EQ(view->rateValue, 3);
    EXPECT_EQ(told, QList<double>({3}));
    // The log records view-local coordinates, not window ones.
    EXPECT_TRUE(home.logLines().contains("TAP --> 120.0 20.0"));

    // A drag from inside to beyond the right edge ends at 5; one that ends left of the view at 1.
    drag(place(30), place(400));
    EXPECT_EQ(view->rateValue, 5);
    EXPECT_EQ(told.last(), 5);
    drag(place(200), place(-60));
    EXPECT_EQ(view->rateValue, 1);
    EXPECT_FALSE(home.logLines().filter("PAN --> ").isEmpty());

    // Display only: nothing changes and nothing is logged.
    view->allowInteractiveAction = false;
    // The counts are taken before the tap and drag, so any change or log line they cause would
    // show up in the comparison.
    const int lines = int(home.logLines().size());
    const int changes = int(told.size());
    tap(place(230));
    drag(place(10), place(240));
    EXPECT_EQ(view->rateValue, 1);
    EXPECT_EQ(told.size(), changes);
    EXPECT_EQ(home.logLines().size(), lines);
}

} // namespace
