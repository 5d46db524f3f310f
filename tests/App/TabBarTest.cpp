// The main tab bar: its cases, its three tabs in order, and a new one each time it becomes the root.
#include "Platform/UI/TabBar.h"
#include "AppTestSupport.h"
#include "Common/QRVStoryboard.h"
#include "Platform/UI/NavigationController.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/TabBar/QRVTabBarIndex.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"

namespace {

using platform::ui::NavigationController;
using platform::ui::ViewController;

// Builds the main tab bar through the GUI manager and checks three things: its tab indexes, its
// three tabs in order with their labels, and that each rebuild replaces the previous bar and its
// screens. The fixture stores a license before each test. makeRoot asks the manager for a new root
// and drains pending deletions before reading the window's root. tabRoots unwraps each tab's
// navigation stack to its single root screen. The index table ties each raw value from 0 to 5 to
// its case, screen class and storyboard.
class TabBarTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Stored before any root is built, so every tab bar in these tests is made with a license
        // in place.
        storeLicense(QRVLicenseType::otoB2);
    }

    // A new tab bar becomes the window's root, as the hub makes it.
    QRVTabBarViewController* makeRoot() {
        QRVGUIManager::showRootViewController();
        // Runs deferred deletions so that a root replaced by this call is already gone when the
        // new one is read. EachNewRootHasItsOwnScreens relies on this to see its old QPointers
        // null.
        flushDeletes();
        // qobject_cast gives null if the root is not a tab bar, which callers catch with
        // ASSERT_TRUE.
        return qobject_cast<QRVTabBarViewController*>(window->rootViewController());
    }

    // The root screen of each tab's navigation stack.
    static QList<ViewController*> tabRoots(QRVTabBarViewController* tabBar) {
        QList<ViewController*> roots;
        for (ViewController* tab : tabBar->viewControllers()) {
            auto* navigation = qobject_cast<NavigationController*>(tab);
            // Each tab must be a navigation controller holding exactly one screen. A failed check
            // still appends a null entry, so the list keeps one slot per tab and callers' indexes
            // stay aligned.
            EXPECT_TRUE(navigation);
            EXPECT_EQ(navigation ? navigation->viewControllers().size() : 0, 1);
            roots << (navigation && !navigation->viewControllers().isEmpty()
                          ? navigation->viewControllers().first()
                          : nullptr);
        }
        return roots;
    }
};

} // namespace

TEST(TabBarIndex, RawValuesNameTheirScreens) {
    struct Case {
        int raw;
        QRVTabBarIndex::Value value;
        const char* screen;
        QRVStoryboard::Value storyboard;
    };
    const Case cases[] = {
        {0, QRVTabBarIndex::learning, "QRVLicenseLearningDashboardViewController", QRVStoryboard::learning},
        {1, QRVTabBarIndex::sign, "QRVSignMasterViewController", QRVStoryboard::sign},
        {2, QRVTabBarIndex::law, "QRVLawMasterViewController", QRVStoryboard::law},
        {3, QRVTabBarIndex::setting, "QRVAboutViewController", QRVStoryboard::setting},
        {4, QRVTabBarIndex::notification, "QRVNotificationViewController", QRVStoryboard::notification},
        {5, QRVTabBarIndex::teacherReview, "QRVBusinessListingViewController", QRVStoryboard::business},
    };
    for (const Case& c : cases) {
        const auto index = QRVTabBarIndex::fromRawValue(c.raw);
        // ASSERT stops the test before an empty result is dereferenced.
        ASSERT_TRUE(index) << c.raw;
        EXPECT_EQ(index->value(), c.value);
        EXPECT_EQ(index->rawValue(), c.raw);
        EXPECT_EQ(index->screenIdentifier(), c.screen);
        EXPECT_EQ(index->storyboard().value(), c.storyboard);
    }
    // -1 and 6 sit just outside the six cases 0 to 5, and 99 is far outside them.
    for (const int raw : {-1, 6, 99})
        EXPECT_FALSE(QRVTabBarIndex::fromRawValue(raw)) << raw;
}

TEST_F(TabBarTest, ShowsTheDashboardTheDirectoryAndAboutInThatOrder) {
    // kTabOrder uses three of the six indexes, in the order learning, teacherReview, setting. The
    // sign, law and notification cases are not tabs.
    EXPECT_EQ(QRVTabBarViewController::kTabOrder[0], QRVTabBarIndex::learning);
    EXPECT_EQ(QRVTabBarViewController::kTabOrder[1], QRVTabBarIndex::teacherReview);
    EXPECT_EQ(QRVTabBarViewController::kTabOrder[2], QRVTabBarIndex::setting);

    QRVTabBarViewController* tabBar = makeRoot();
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(QRVGUIManager::shared().mainTabBarController, tabBar);
    const QList<ViewController*> roots = tabRoots(tabBar);
    ASSERT_EQ(roots.size(), 3);
    ASSERT_TRUE(roots[0]);
    EXPECT_STREQ(roots[0]->metaObject()->className(), "QRVLicenseLearningDashboardViewController");
    EXPECT_TRUE(qobject_cast<QRVBusinessListingViewController*>(roots[1]));
    EXPECT_TRUE(qobject_cast<QRVAboutViewController*>(roots[2]));
    EXPECT_EQ(tabBar->selectedIndex(), 0);
    // The first tab is selected and its root has appeared without any tap.
    EXPECT_TRUE(roots[0]->isAppeared());

    // The bar names the three tabs and lets a person change them.
    const QList<QAbstractButton*> buttons = tabBar->tabBar()->findChildren<QAbstractButton*>("tabButton");
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->text(), "Ôn thi");
    EXPECT_EQ(buttons[1]->text(), "Trường lái");
    EXPECT_EQ(buttons[2]->text(), "Thông tin");
    tap(buttons[2]);
    // Appearing can happen after the tap returns, so the test polls with waitFor instead of
    // checking at once.
    EXPECT_TRUE(waitFor([&] { return roots[2]->isAppeared(); }));
    EXPECT_EQ(tabBar->selectedIndex(), 2);
}

TEST_F(TabBarTest, EachNewRootHasItsOwnScreens) {
    QPointer<QRVTabBarViewController> first = makeRoot();
    ASSERT_TRUE(first);
    // A QPointer turns null when its object is deleted, which is how the end of the test sees the
    // first bar's screens go.
    QPointer<ViewController> firstDashboard = tabRoots(first)[0];
    QRVTabBarViewController* second = makeRoot();
    ASSERT_TRUE(second);
    // The second bar's dashboard must be a different object, so a new root does not reuse the old
    // screens.
    EXPECT_NE(tabRoots(second)[0], firstDashboard.data());
    EXPECT_EQ(QRVGUIManager::shared().mainTabBarController, second);
    EXPECT_FALSE(first); // the old tab bar went with its screens
    EXPECT_FALSE(firstDashboard);
}
