/*
 * Checks the order of screen life-cycle calls as screens are set as the window's root, presented,
 * dismissed, embedded and destroyed. Each test makes screens that append "name:event" lines to one
 * shared journal, acts on the window, and compares the journal with the expected order. take()
 * returns and empties the journal, so each check sees only what happened since the previous
 * take(). Tests call flushDeletes() before they expect "gone" lines or null QPointers.
 */
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "UiTestSupport.h"

using namespace platform::ui;

namespace {

class ViewControllerTest : public UiTest {
protected:
    // Every screen made through screen() shares this list, so the lines of all screens in one test
    // interleave in call order.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    std::unique_ptr<JournalScreen> screen(const QString& name) {
        return std::make_unique<JournalScreen>(name, journal);
    }
    // Calling take() alone throws away setup lines, such as a load, that a test does not check.
    QStringList take() {
        QStringList lines = *journal;
        journal->clear();
        return lines;
    }
};

TEST_F(ViewControllerTest, RootLoadsOnceAndAppearsWithTheWindow) {
    // Hidden first, so setting the root yields only the load line, with no appearance yet.
    window->hide();
    window->setRootViewController(screen("A"));
    EXPECT_EQ(take(), QStringList({"A:load"})); // the view is made as it enters the window
    window->show();
    EXPECT_EQ(take(), QStringList({"A:willAppear", "A:didAppear"}));
    window->hide();
    window->show();
    EXPECT_EQ(take(), QStringList({"A:willDisappear", "A:didDisappear", "A:willAppear", "A:didAppear"}));
}

TEST_F(ViewControllerTest, ReplacingTheRootReleasesTheOldHierarchy) {
    auto nav = std::make_unique<NavigationController>(screen("A"));
    nav->pushViewController(screen("B"), false);
    window->setRootViewController(std::move(nav));
    // The QPointer becomes null only once the old navigation controller is really deleted.
    QPointer<ViewController> oldRoot = window->rootViewController();
    take();
    window->setRootViewController(screen("C"));
    flushDeletes();
    EXPECT_TRUE(oldRoot.isNull());
    const QStringList lines = take();
    // Only B, on top of the old stack, gets disappearance calls; A beneath it only reports "gone",
    // which is checked by presence rather than position.
    EXPECT_EQ(lines.mid(0, 4), QStringList({"B:willDisappear", "B:didDisappear", "C:load", "C:willAppear"}));
    EXPECT_TRUE(lines.contains("A:gone"));
    EXPECT_TRUE(lines.contains("B:gone"));
    EXPECT_EQ(window->topMostViewController()->title(), "C");
}

TEST_F(ViewControllerTest, FullScreenPresentationCoversThePresenterAndDismissRestoresIt) {
    window->setRootViewController(std::make_unique<NavigationController>(screen("A")));
    ViewController* a = window->topMostViewController();
    take();
    bool presented = false;
    // The completion must already have run when present returns, since the flag is checked right
    // after.
    a->present(screen("M"), true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    // The presenter's didDisappear comes only after the presented screen's didAppear.
    EXPECT_EQ(take(),
              QStringList({"M:load", "A:willDisappear", "M:willAppear", "M:didAppear", "A:didDisappear"}));
    EXPECT_EQ(window->topMostViewController()->title(), "M");
    EXPECT_EQ(a->presentedViewController()->title(), "M");

    bool dismissed = false;
    // A presented screen with nothing on top dismisses itself through its presenter.
    window->topMostViewController()->dismiss(true, [&] { dismissed = true; });
    flushDeletes();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(take(),
              QStringList({"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear", "M:gone"}));
    EXPECT_EQ(window->topMostViewController(), a);
}

TEST_F(ViewControllerTest, PageSheetLeavesThePresenterOnScreen) {
    window->setRootViewController(screen("A"));
    auto sheet = screen("S");
    sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
    take();
    window->rootViewController()->present(std::move(sheet), false);
    // A page sheet leaves A on screen, so A gets no disappearance lines either way.
    EXPECT_EQ(take(), QStringList({"S:load", "S:willAppear", "S:didAppear"}));
    window->rootViewController()->dismiss(false);
    flushDeletes();
    EXPECT_EQ(take(), QStringList({"S:willDisappear", "S:didDisappear", "S:gone"}));
}

TEST_F(ViewControllerTest, PageSheetDragsAwayUnlessModalInPresentation) {
    window->setRootViewController(screen("A"));
    // After each round any remaining sheet is dismissed, because a presenter that already presents
    // refuses a second presentation.
    for (bool modal : {true, false}) {
        auto sheet = screen("S");
        sheet->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
        sheet->setModalInPresentation(modal);
        QPointer<ViewController> s = sheet.get();
        window->rootViewController()->present(std::move(sheet), false);
        // drag() takes window coordinates, so a point near the sheet's top is mapped from the
        // sheet's view.
        const QPoint top = s->view()->mapTo(window.get(), QPoint(195, 30));
        drag(top, top + QPoint(0, 300));
        flushDeletes();
        // With modal true the 300-point drag leaves the sheet alive; with false it is dismissed
        // and deleted.
        EXPECT_EQ(s.isNull(), !modal) << "modal " << modal;
        if (s)
            window->rootViewController()->dismiss(false);
        flushDeletes();
    }
}

TEST_F(ViewControllerTest, PresentingTwiceOrOutsideAWindowShowsNothing) {
    window->setRootViewController(screen("A"));
    ViewController* a = window->rootViewController();
    a->present(screen("M1"), false);
    take();
    // M2 is refused and deleted without ever loading, so its only line is "gone".
    a->present(screen("M2"), false);
    flushDeletes();
    EXPECT_EQ(take(), QStringList({"M2:gone"}));
    EXPECT_EQ(a->presentedViewController()->title(), "M1");

    auto loose = screen("L");
    // L is in no window, so X is refused the same way.
    loose->present(screen("X"), false);
    flushDeletes();
    EXPECT_EQ(take(), QStringList({"X:gone"}));
    // Two log lines are expected after the two refused presentations.
    EXPECT_EQ(home.logLines().size(), 2);
}

// The top-most screen follows the selected tab, then that tab's navigation top, then whatever that
// top presents.
TEST_F(ViewControllerTest, TopMostWalksTabsNavigationAndPresentations) {
    auto tabs = std::make_unique<TabBarController>();
    std::vector<std::unique_ptr<ViewController>> screens;
    screens.push_back(std::make_unique<NavigationController>(screen("T0")));
    screens.push_back(std::make_unique<NavigationController>(screen("T1")));
    tabs->setViewControllers(std::move(screens));
    TabBarController* t = tabs.get();
    window->setRootViewController(std::move(tabs));
    EXPECT_EQ(window->topMostViewController()->title(), "T0");
    t->setSelectedIndex(1);
    auto* nav = qobject_cast<NavigationController*>(t->selectedViewController());
    nav->pushViewController(screen("P"), false);
    EXPECT_EQ(window->topMostViewController()->title(), "P");
    nav->topViewController()->present(std::make_unique<NavigationController>(screen("M")), false);
    EXPECT_EQ(window->topMostViewController()->title(), "M");
}

TEST_F(ViewControllerTest, EmbeddedChildAppearsWithItsParentAndLeavesWhenRemoved) {
    window->setRootViewController(screen("P"));
    ViewController* parent = window->rootViewController();
    take();
    // The container is a Qt child of the parent's view, which owns it.
    auto* container = new QWidget(parent->view());
    ViewController* child = parent->embedChildViewController(screen("C"), container);
    EXPECT_EQ(take(), QStringList({"C:load", "C:willAppear", "C:didAppear"}));
    window->hide();
    // Both willDisappear calls come before either didDisappear.
    EXPECT_EQ(take(),
              QStringList({"P:willDisappear", "C:willDisappear", "P:didDisappear", "C:didDisappear"}));
    window->show();
    take();
    // The removed screen is handed back, so it gets disappearance calls but no "gone" line.
    std::unique_ptr<ViewController> removed = child->removeFromParentViewController();
    EXPECT_EQ(take(), QStringList({"C:willDisappear", "C:didDisappear"}));
    EXPECT_TRUE(parent->childViewControllers().isEmpty());
    EXPECT_EQ(removed->parentViewController(), nullptr);
}

} // namespace
