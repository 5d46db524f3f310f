/*
 * Tests NavigationController using JournalScreen screens, which all write their life-cycle events
 * to one shared journal that the fixture reads and clears between steps. The tests cover push and
 * pop order, popping to a screen, and the back swipe and Alt+Left gated by a gesture delegate.
 * They also cover bar buttons surviving taps that replace them, large titles, titles that shrink
 * before they are cut, and the bar following the top screen's interface style. Hiding the bar on
 * scroll and hiding the tab bar for a pushed screen are checked as well.
 */
#include "Platform/UI/Font.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "UiTestSupport.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

using namespace platform::ui;

namespace {

class NavigationControllerTest : public UiTest {
protected:
    // One list is shared by every screen made through screen(), so events logged as a screen is
    // deleted ("gone") still reach the fixture after the screen itself is freed.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::unique_ptr<JournalScreen> screen(const QString& name) {
        return std::make_unique<JournalScreen>(name, journal);
    }
    // Returns what was logged since the last call and empties the journal, so each expectation
    // sees only the events of the step it checks.
    QStringList take() {
        QStringList lines = *journal;
        journal->clear();
        return lines;
    }
    // Screens are pushed without animation before the controller becomes the root, and take() then
    // drops every setup event so each test starts from an empty journal; the window owns the
    // controller, the returned pointer does not.
    NavigationController* showNavigation(std::initializer_list<const char*> names) {
        auto nav = std::make_unique<NavigationController>();
        for (const char* name : names)
            nav->pushViewController(screen(name), false);
        NavigationController* n = nav.get();
        window->setRootViewController(std::move(nav));
        take();
        return n;
    }
    QStringList titles(NavigationController* nav) {
        QStringList list;
        for (ViewController* vc : nav->viewControllers())
            list.append(vc->title());
        return list;
    }
    // Reads the label named "navigationTitle", the bar's own small title, as opposed to
    // "navigationLargeTitle".
    QString barTitle() { return window->findChild<QLabel*>("navigationTitle")->text(); }
    // Starts 4 px from the left edge; SwipeFromTheMiddleIsNoBackSwipe shows that a drag starting
    // at x 150 does not count.
    void swipeBack() { drag({4, 400}, {300, 400}); }
};

// Answers the back swipe's question with a fixed answer and counts the questions.
struct FixedAnswer : GestureRecognizer::Delegate {
    bool answer = false;
    // Counts every question, so a test can tell a delegate that was never asked from one that was
    // asked and said no.
    int asked = 0;
    bool gestureRecognizerShouldBegin(GestureRecognizer*) override {
        ++asked;
        return answer;
    }
};

TEST_F(NavigationControllerTest, PushAndPopDriveTheLifeCycleAndTheBar) {
    NavigationController* nav = showNavigation({"A"});
    // The same push and pop runs once with animations off and once on; advancing the clock by the
    // transition's length must leave nothing in transition either way.
    for (bool animated : {false, true}) {
        Animation::setEnabled(animated);
        nav->pushViewController(screen("B"), animated);
        clock.advance(Animation::kTransitionMs / 1000.0);
        EXPECT_FALSE(nav->isTransitioning());
        // The new screen loads first, then both "will" calls come before both "did" calls, the
        // leaving screen first in each pair.
        EXPECT_EQ(take(), QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear",
                                       "B:didAppear"}));
        EXPECT_EQ(barTitle(), "B");
        ASSERT_NE(button("Back"), nullptr);
        tap(button("Back"));
        clock.advance(Animation::kTransitionMs / 1000.0);
        EXPECT_FALSE(nav->isTransitioning());
        // The popped screen is freed by deferred deletion, so "B:gone" is logged only once
        // flushDeletes runs.
        flushDeletes();
        EXPECT_EQ(take(), QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear",
                                       "B:gone"}));
        EXPECT_EQ(barTitle(), "A");
        EXPECT_EQ(button("Back"), nullptr);
    }
}

TEST_F(NavigationControllerTest, PopToAScreenSkipsTheLifeCycleOfTheOnesBetween) {
    NavigationController* nav = showNavigation({"A", "B", "C", "D"});
    nav->popToViewController(nav->viewControllers()[1], false);
    flushDeletes();
    EXPECT_EQ(titles(nav), QStringList({"A", "B"}));
    // B logs load only now because it was never shown while it lay under C and D. Only D, the
    // visible top, gets disappear calls, and C is simply freed.
    EXPECT_EQ(take(), QStringList({"B:load", "D:willDisappear", "B:willAppear", "D:didDisappear",
                                   "B:didAppear", "C:gone", "D:gone"}));
    nav->popToViewController(nullptr, false); // not on the stack: nothing
    // Pops B, leaving A, so the next pop finds a single screen.
    nav->popToRootViewController(false);
    nav->popViewController(false); // one screen left: nothing
    EXPECT_EQ(titles(nav), QStringList({"A"}));
}

TEST_F(NavigationControllerTest, BackSwipeAsksItsDelegateBeforeItBegins) {
    struct Case {
        int screens;
        bool delegateAnswer;
        bool withDelegate;
        int expectedScreensAfter;
    };
    const Case cases[] = {
        {1, true, false, 1}, // nothing to go back to
        {2, true, false, 1}, // no delegate: a screen to go back to is enough
        {2, false, true, 2}, // vetoed
        {2, true, true, 1},
    };
    for (const Case& c : cases) {
        // Each case installs a fresh root controller, so one case's stack never carries into the
        // next.
        NavigationController* nav = c.screens == 1 ? showNavigation({"A"}) : showNavigation({"A", "B"});
        FixedAnswer delegate;
        delegate.answer = c.delegateAnswer;
        if (c.withDelegate)
            nav->interactivePopGestureRecognizer()->setDelegate(&delegate);
        swipeBack();
        flushDeletes();
        EXPECT_EQ(nav->viewControllers().size(), c.expectedScreensAfter)
            << c.screens << " screens, delegate " << c.withDelegate << " answering " << c.delegateAnswer;
        // An installed delegate is asked exactly once per swipe, even when it vetoes; without one
        // nothing is asked.
        EXPECT_EQ(delegate.asked, c.withDelegate ? 1 : 0);
        // Cleared before the local FixedAnswer is destroyed at the end of the iteration.
        nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
    }
}

TEST_F(NavigationControllerTest, AbandonedSwipeKeepsTheTopScreen) {
    NavigationController* nav = showNavigation({"A", "B"});
    QWindow* h = window->windowHandle();
    // Press at the edge, move to 40 and then 60 px, and release there, each step 200 ms apart: a
    // short, slow drag that is let go.
    QTest::mousePress(h, Qt::LeftButton, {}, {4, 400});
    QTest::mouseMove(h, {40, 400}, 200);
    QTest::mouseMove(h, {60, 400}, 200);
    QTest::mouseRelease(h, Qt::LeftButton, {}, {60, 400}, 200);
    EXPECT_EQ(titles(nav), QStringList({"A", "B"}));
    // The swipe starts a transition (A loads and starts to appear, B starts to leave) and then
    // reverses it, so B ends appeared and A disappeared with the stack unchanged.
    EXPECT_EQ(take(), QStringList({"A:load", "B:willDisappear", "A:willAppear", "B:willAppear",
                                   "A:willDisappear", "B:didAppear", "A:didDisappear"}));
    EXPECT_TRUE(nav->topViewController()->isAppeared());
}

TEST_F(NavigationControllerTest, SwipeFromTheMiddleIsNoBackSwipe) {
    NavigationController* nav = showNavigation({"A", "B"});
    drag({150, 400}, {380, 400});
    EXPECT_EQ(nav->viewControllers().size(), 2);
}

TEST_F(NavigationControllerTest, AltLeftFollowsTheSameRule) {
    NavigationController* nav = showNavigation({"A", "B"});
    FixedAnswer delegate;
    nav->interactivePopGestureRecognizer()->setDelegate(&delegate);
    // The default answer is false, so the first Alt+Left is vetoed and only the second one, after
    // the answer turns true, pops B.
    QTest::keyClick(window->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(nav->viewControllers().size(), 2);
    delegate.answer = true;
    QTest::keyClick(window->windowHandle(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(nav->viewControllers().size(), 1);
    nav->interactivePopGestureRecognizer()->setDelegate(nullptr);
}

TEST_F(NavigationControllerTest, BarItemsAndHiddenBar) {
    NavigationController* nav = showNavigation({"A"});
    int taps = 0;
    nav->topViewController()->navigationItem()->setRightBarButtonItem(
        BarButtonItem::titled("Gửi", [&] { ++taps; }));
    tap(button("Gửi"));
    EXPECT_EQ(taps, 1);
    // With the bar shown, content begins below the safe-area top plus the bar's height; hiding the
    // bar moves it to the window's top at y 0.
    const int contentTop = nav->topViewController()->view()->mapTo(window.get(), QPoint()).y();
    EXPECT_EQ(contentTop, int(window->safeAreaInsets().top()) + NavigationBar::kHeight);
    nav->setNavigationBarHidden(true, true);
    EXPECT_FALSE(nav->navigationBar()->isVisible());
    EXPECT_EQ(nav->topViewController()->view()->mapTo(window.get(), QPoint()).y(), 0);
}

// A bar button whose tap pushes a screen or replaces the buttons is still inside its mouse handler when the
// bar is rebuilt: deleting it there left Qt reading freed memory (a crash now and then after the tap).
TEST_F(NavigationControllerTest, ABarButtonOutlivesTheTapThatReplacesIt) {
    NavigationController* nav = showNavigation({"A"});
    NavigationItem* item = nav->topViewController()->navigationItem();
    // QPointer turns null when the button is deleted, so the test can see whether the button
    // outlives its own click handler.
    QPointer<QAbstractButton> tapped;
    bool aliveAfterPush = false;
    bool aliveAfterReplace = false;
    item->setRightBarButtonItem(BarButtonItem::titled("Thông báo", [&] {
        nav->pushViewController(screen("B"), false);
        // Read inside the handler, right after the push has rebuilt the bar.
        aliveAfterPush = !tapped.isNull();
    }));
    tapped = button("Thông báo");
    ASSERT_TRUE(tapped);
    tap(tapped);
    EXPECT_TRUE(aliveAfterPush);
    // Once deferred deletes run, the old button is gone and the bar shows B's title.
    flushDeletes();
    EXPECT_TRUE(tapped.isNull());
    EXPECT_EQ(barTitle(), "B");

    // The second case replaces the buttons from within the tapped button's own action.
    nav->topViewController()->navigationItem()->setRightBarButtonItem(BarButtonItem::titled("Sửa", [&] {
        nav->topViewController()->navigationItem()->setRightBarButtonItem(BarButtonItem::titled("Xong", {}));
        aliveAfterReplace = !tapped.isNull();
    }));
    tapped = button("Sửa");
    ASSERT_TRUE(tapped);
    tap(tapped);
    EXPECT_TRUE(aliveAfterReplace);
    // The replaced button can no longer be found by title but is still alive until flushDeletes.
    EXPECT_EQ(button("Sửa"), nullptr);
    EXPECT_NE(button("Xong"), nullptr);
    flushDeletes();
    EXPECT_TRUE(tapped.isNull());
}

TEST_F(NavigationControllerTest, LargeTitleShowsUnderTheBarUnlessTheScreenSaysNever) {
    NavigationController* nav = showNavigation({"Mẹo thi"});
    const auto contentTop = [&] {
        return nav->topViewController()->view()->mapTo(window.get(), QPoint()).y();
    };
    const int bar = int(window->safeAreaInsets().top()) + NavigationBar::kHeight;
    nav->navigationBar()->setPrefersLargeTitles(true);
    // A large title adds kLargeTitleHeight below the bar; the screen's Never mode removes that
    // strip and leaves the title in the small bar.
    EXPECT_EQ(contentTop(), bar + NavigationBar::kLargeTitleHeight);
    EXPECT_EQ(window->findChild<QLabel*>("navigationLargeTitle")->text(), "Mẹo thi");
    nav->topViewController()->navigationItem()->setLargeTitleDisplayMode(
        NavigationItem::LargeTitleDisplayMode::Never);
    EXPECT_EQ(contentTop(), bar);
    EXPECT_FALSE(window->findChild<QLabel*>("navigationLargeTitle")->isVisible());
    EXPECT_EQ(barTitle(), "Mẹo thi");
}

TEST_F(NavigationControllerTest, ATitleTooWideIsDrawnSmallerBeforeItIsCut) {
    NavigationController* nav = showNavigation({"A", "B"});
    NavigationItem* item = nav->topViewController()->navigationItem();
    // Two right buttons narrow the room left for the title, so the longer cases cannot fit at full
    // size.
    item->setRightBarButtonItems({BarButtonItem::titled("Sửa", [] {}), BarButtonItem::titled("Gửi", [] {})});
    auto* title = window->findChild<QLabel*>("navigationTitle");
    // Read while the title "B" still fits, so this is the bar's normal size.
    const int fullSize = title->font().pixelSize();
    struct Case {
        const char* title;
        bool smaller;
        bool whole;
    };
    // Fields: the title, whether it must shrink, and whether it stays whole. The cases are one
    // that fits as is, one that fits once shrunk, and one still cut at the smallest size.
    const Case cases[] = {
        {"Mẹo thi", false, true},
        {"User Feedback Review và phản hồi", true, true},
        {"Một tiêu đề dài đến mức chữ nhỏ nhất cũng không đủ chỗ cho cả câu", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        nav->topViewController()->setTitle(QString::fromUtf8(c.title));
        EXPECT_EQ(title->font().pixelSize() < fullSize, c.smaller);
        // The floor is the full size times kMinimumTitleScale, rounded up; for instance a full
        // size of 17 px and a scale of 0.7 give qCeil(11.9) = 12 px.
        EXPECT_GE(title->font().pixelSize(), qCeil(fullSize * NavigationBar::kMinimumTitleScale));
        EXPECT_EQ(barTitle() == QString::fromUtf8(c.title), c.whole);
        // Whatever is drawn, whole or cut, fits the label's width.
        EXPECT_LE(QFontMetrics(title->font()).horizontalAdvance(barTitle()), title->width());
    }
    // Back on a screen whose title fits, the bar's own size comes back.
    nav->popViewController(false);
    EXPECT_EQ(title->font().pixelSize(), fullSize);
}

// The large title at both phone widths: what is drawn fits the strip, smaller before it is cut.
TEST_F(NavigationControllerTest, ALargeTitleTooWideIsDrawnSmallerBeforeItIsCut) {
    NavigationController* nav = showNavigation({"A"});
    nav->navigationBar()->setPrefersLargeTitles(true);
    auto* title = window->findChild<QLabel*>("navigationLargeTitle");
    // The expected full size comes from the large title's bold 34 font rather than from the label,
    // whose font may already be reduced.
    const int fullSize = Font::system(34, Font::Weight::Bold).pixelSize();
    struct Case {
        const char* title;
        bool smaller;
        bool whole;
    };
    const Case cases[] = {
        {"Mẹo thi", false, true},
        {"User Feedback Review", true, true},
        {"Một tiêu đề dài đến mức chữ nhỏ nhất cũng không đủ chỗ", true, false},
    };
    // Both widths are checked on one window, so the size must be worked out again when the window
    // is resized, not only when the title changes.
    for (const int width : {390, 375}) {
        window->resize(width, window->height());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::to_string(width) + " " + c.title);
            nav->topViewController()->setTitle(QString::fromUtf8(c.title));
            ASSERT_TRUE(title->isVisible());
            EXPECT_EQ(title->font().pixelSize() < fullSize, c.smaller);
            EXPECT_GE(title->font().pixelSize(), qCeil(fullSize * NavigationBar::kMinimumTitleScale));
            EXPECT_EQ(title->text() == QString::fromUtf8(c.title), c.whole);
            // Compared with contentsRect, the label's width minus its margins.
            EXPECT_LE(title->fontMetrics().horizontalAdvance(title->text()), title->contentsRect().width());
        }
    }
}

TEST_F(NavigationControllerTest, TheBarTakesTheLookTheTopScreenKeeps) {
    // With the window forced to Light, the bar starts Light; a pushed screen's Dark override
    // carries to the bar, and popping brings Light back.
    window->setOverrideInterfaceStyle(InterfaceStyle::Light);
    NavigationController* nav = showNavigation({"A"});
    NavigationBar* bar = nav->navigationBar();
    EXPECT_EQ(effectiveInterfaceStyle(bar), InterfaceStyle::Light);
    auto dark = screen("Dark");
    dark->setOverrideInterfaceStyle(InterfaceStyle::Dark);
    nav->pushViewController(std::move(dark), false);
    EXPECT_EQ(effectiveInterfaceStyle(bar), InterfaceStyle::Dark);
    nav->popViewController(false);
    EXPECT_EQ(effectiveInterfaceStyle(bar), InterfaceStyle::Light);
}

// A long list of plain rows.
struct PlainRows : TableViewDataSource {
    // A hundred rows, enough for a 200 px drag to scroll the table.
    int numberOfRows(TableView*, int) override { return 100; }
    std::unique_ptr<TableViewCell> cellForRow(TableView*, const IndexPath&) override {
        return std::make_unique<TableViewCell>();
    }
};

TEST_F(NavigationControllerTest, BarHidesOnSwipeWhenAsked) {
    NavigationController* nav = showNavigation({"A"});
    PlainRows rows;
    auto* layout = new QVBoxLayout(nav->topViewController()->view());
    layout->setContentsMargins(0, 0, 0, 0);
    auto* table = new TableView;
    layout->addWidget(table);
    table->setDataSource(&rows);
    QCoreApplication::processEvents();
    // An upward drag scrolls the content; the bar hides only after setHidesBarsOnSwipe, and a
    // downward drag shows it again.
    drag({200, 600}, {200, 400});
    EXPECT_FALSE(nav->isNavigationBarHidden()); // not asked to
    nav->setHidesBarsOnSwipe(true);
    drag({200, 600}, {200, 400});
    EXPECT_TRUE(nav->isNavigationBarHidden());
    drag({200, 400}, {200, 600});
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

// Notes, besides its life cycle, the height its view has when it is about to appear.
class HeightAtAppearance : public JournalScreen {
public:
    using JournalScreen::JournalScreen;
    // Each height is appended before the base class logs willAppear.
    QList<int> heights;

protected:
    void viewWillAppear(bool animated) override {
        heights.append(view()->height());
        JournalScreen::viewWillAppear(animated);
    }
};

TEST_F(NavigationControllerTest, TabBarHidesWhileAPushedScreenAsksForIt) {
    auto tabs = std::make_unique<TabBarController>();
    std::vector<std::unique_ptr<ViewController>> screens;
    auto home = std::make_unique<HeightAtAppearance>("Home", journal);
    HeightAtAppearance* homeScreen = home.get();
    screens.push_back(std::make_unique<NavigationController>(std::move(home)));
    screens.push_back(std::make_unique<NavigationController>(screen("Settings")));
    tabs->setViewControllers(std::move(screens));
    TabBarController* t = tabs.get();
    window->setRootViewController(std::move(tabs));
    auto* nav = qobject_cast<NavigationController*>(t->selectedViewController());
    EXPECT_TRUE(t->tabBar()->isVisible());
    auto detail = screen("Detail");
    // While this screen is on top the tab bar is hidden and the navigation view takes the window's
    // full height.
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(std::move(detail), false);
    EXPECT_FALSE(t->tabBar()->isVisible());
    EXPECT_EQ(nav->view()->height(), window->height());
    for (bool animated : {false, true}) {
        // The unanimated pass popped the first detail screen, so the animated pass pushes another
        // one first.
        if (animated) {
            auto again = screen("Detail");
            again->setHidesBottomBarWhenPushed(true);
            nav->pushViewController(std::move(again), false);
        }
        // Cleared so the pop's single willAppear is the only entry.
        homeScreen->heights.clear();
        nav->popViewController(animated);
        EXPECT_TRUE(t->tabBar()->isVisible());
        // Back, the screen is told it appears once it has its room above the tab bar again.
        ASSERT_EQ(homeScreen->heights.size(), 1);
        // The height seen at willAppear equals the final height, so the view was resized above the
        // tab bar before it was told it would appear.
        EXPECT_EQ(homeScreen->heights.first(), homeScreen->view()->height());
        // Home's bottom edge, mapped to window coordinates, lies on or above the tab bar's top.
        EXPECT_LE(homeScreen->view()->mapTo(window.get(), QPoint(0, homeScreen->view()->height())).y(),
                  t->tabBar()->geometry().top());
    }

    take();
    ASSERT_NE(button("Settings"), nullptr);
    tap(button("Settings"));
    EXPECT_EQ(t->selectedIndex(), 1);
    // Settings loads only when its tab is first selected; Home starts to leave before Settings
    // loads, and both did calls follow both will calls.
    EXPECT_EQ(take(), QStringList({"Home:willDisappear", "Settings:load", "Settings:willAppear",
                                   "Home:didDisappear", "Settings:didAppear"}));
}

} // namespace
