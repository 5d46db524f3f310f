/*
 * Tests a page view controller whose data source and delegate is a set of five pages, numbered 0
 * to 4 by their titles, each writing its events to a shared journal. The fixture starts the pager
 * on page 2 and then clears the journal. Drags and arrow keys turn pages through the data source
 * and report to the delegate. Pages set in code report only through their completion callback. The
 * tests check the page on show, the delegate's record, the journal's order and that one child page
 * remains.
 */
#include "Platform/UI/PageViewController.h"
#include "UiTestSupport.h"

using namespace platform::ui;

namespace {

// Pages numbered 0 to 4.
class Pages : public PageViewController::DataSource, public PageViewController::Delegate {
public:
    // Shared with every page made, so entries written after a page is released, such as "3:gone",
    // still land here.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    QStringList finished;
    std::unique_ptr<ViewController> page(int n) {
        return std::make_unique<JournalScreen>(QString::number(n), journal);
    }
    // Reverses page(): a page made by page(3) has the title "3", which gives 3.
    static int number(ViewController* vc) { return vc->title().toInt(); }
    std::unique_ptr<ViewController> viewControllerBefore(PageViewController*, ViewController* vc) override {
        // Returning nullptr before page 0 and after page 4 is what stops turns at the ends.
        return number(vc) > 0 ? page(number(vc) - 1) : nullptr;
    }
    std::unique_ptr<ViewController> viewControllerAfter(PageViewController*, ViewController* vc) override {
        return number(vc) < 4 ? page(number(vc) + 1) : nullptr;
    }
    void didFinishAnimating(PageViewController* pager, bool, const QList<ViewController*>& previous,
                            bool completed) override {
        // Each entry reads "previous->current done|undone"; a drag from page 2 that gives up
        // records "2->2 undone".
        finished.append(QString("%1->%2 %3")
                            .arg(previous.first()->title(), pager->viewControllers().first()->title(),
                                 completed ? "done" : "undone"));
    }
};

class PageViewControllerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto p = std::make_unique<PageViewController>();
        pager = p.get();
        pager->setDataSource(&pages);
        pager->setDelegate(&pages);
        pager->setViewControllers(pages.page(2), PageViewController::NavigationDirection::Forward, false);
        window->setRootViewController(std::move(p));
        // Cleared after page 2 is set, so its own load and appearance never show in a test's
        // journal.
        pages.journal->clear();
    }
    QString shown() { return pager->viewControllers().first()->title(); }
    Pages pages;
    PageViewController* pager = nullptr;
};

TEST_F(PageViewControllerTest, DragTurnsThePageOrGivesUp) {
    drag({300, 400}, {40, 400});
    EXPECT_EQ(shown(), "3");
    drag({100, 400}, {300, 400});
    EXPECT_EQ(shown(), "2");
    drag({300, 400}, {250, 400}); // not far enough
    // Lets the released page go, so "3:gone" is in the journal before it is read.
    flushDeletes();
    EXPECT_EQ(shown(), "2");
    EXPECT_EQ(pages.finished, QStringList({"2->3 done", "3->2 done", "2->2 undone"}));
    // The page given up appears and goes again; the page kept appears again.
    EXPECT_EQ(pages.journal->mid(pages.journal->size() - 8),
              QStringList({"3:load", "2:willDisappear", "3:willAppear", "2:willAppear", "3:willDisappear",
                           "2:didAppear", "3:didDisappear", "3:gone"}));
    EXPECT_EQ(pager->childViewControllers().size(), 1); // turned-away pages are released
}

TEST_F(PageViewControllerTest, ArrowKeysTurnPagesAndStopAtTheEnds) {
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(window->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(shown(), "4");
    // From page 2, only the first two presses turn (to 3 and 4); the last two find no page after 4
    // and record nothing.
    EXPECT_EQ(pages.finished.size(), 2);
    QTest::keyClick(window->windowHandle(), Qt::Key_Left);
    EXPECT_EQ(shown(), "3");
}

TEST_F(PageViewControllerTest, PagesSetInCodeTellNoDelegate) {
    bool done = false;
    pager->setViewControllers(pages.page(0), PageViewController::NavigationDirection::Reverse, true,
                              [&](bool finished) { done = finished; });
    EXPECT_TRUE(done);
    EXPECT_EQ(shown(), "0");
    // Setting pages in code never calls didFinishAnimating.
    EXPECT_TRUE(pages.finished.isEmpty());
    EXPECT_EQ(*pages.journal,
              QStringList({"0:load", "2:willDisappear", "0:willAppear", "2:didDisappear", "0:didAppear"}));
}

TEST_F(PageViewControllerTest, APageSetInCodeIsThePageOnShowWhileItSlidesIn) {
    Animation::setEnabled(true);
    // Two quick "next" taps: the second goes on from the page the first one set.
    for (int tapped = 0; tapped < 2; ++tapped) {
        // Read while the first slide is still running: it already gives the new page, so the
        // second tap goes from 3 to 4.
        const int next = Pages::number(pager->viewControllers().first()) + 1;
        pager->setViewControllers(pages.page(next), PageViewController::NavigationDirection::Forward, true);
        EXPECT_EQ(shown(), QString::number(next));
    }
    Animation::setEnabled(false);
    // A page set without animation ends the running slide first.
    pager->setViewControllers(pages.page(0), PageViewController::NavigationDirection::Reverse, false);
    // Releases the pages whose slide was cut short before the children are counted.
    flushDeletes();
    EXPECT_EQ(shown(), "0");
    EXPECT_EQ(pager->childViewControllers().size(), 1);
}

} // namespace
