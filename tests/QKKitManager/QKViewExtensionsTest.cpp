// Constraint look-ups and the top-most screen.
#include "QKKit/Extensions/QKViewExtensions.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBarController.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

using A = QKLayoutConstraint::Attribute;
using platform::ui::ViewController;

namespace {

TEST(QKViewExtensions, CurrentSizeConstraintIsTheViewsOwnActiveOne) {
    QWidget parent;
    auto* view = new QWidget(&parent);
    auto* sibling = new QWidget(&parent);

    // Held by the superview: not the view's own.
    QKLayoutConstraint::make(&parent, view, A::height, nullptr, A::notAnAttribute, 80);
    EXPECT_EQ(QKViewExtensions::currentHeightConstraint(view), nullptr);

    // The false argument creates the rule inactive.
    QKLayoutConstraint* inactive = QKLayoutConstraint::height(view, 40, false);
    QKLayoutConstraint* active = QKLayoutConstraint::height(view, 60);
    // Of the view's two height rules, only the active one is returned.
    EXPECT_EQ(QKViewExtensions::currentHeightConstraint(view), active);
    EXPECT_EQ(QKViewExtensions::currentWidthConstraint(view), nullptr);
    EXPECT_EQ(view->height(), 60); // the active rule sizes the view

    active->setActive(false);
    inactive->setActive(true);
    EXPECT_EQ(QKViewExtensions::currentHeightConstraint(view), inactive);
    EXPECT_EQ(view->height(), 40);

    // A rule counts when the view is its second item too.
    QKLayoutConstraint* equalWidth = QKLayoutConstraint::make(view, sibling, A::height, view, A::width, 0);
    EXPECT_EQ(QKViewExtensions::currentWidthConstraint(view), equalWidth);
}

TEST(QKViewExtensions, ConstantsResizeTheViewAndHairlinesStayVisible) {
    QWidget view;
    QKLayoutConstraint* height = QKLayoutConstraint::height(&view, 44);
    // A third of a unit is rounded up to one, not down to zero, and pins both the minimum and the
    // maximum height.
    height->setConstant(1.0 / 3); // a hairline at scale 3
    EXPECT_EQ(view.minimumHeight(), 1);
    EXPECT_EQ(view.maximumHeight(), 1);
    height->setConstant(78);
    EXPECT_EQ(view.maximumHeight(), 78);
    height->setActive(false);
    EXPECT_EQ(view.minimumHeight(), 0);
    // Deactivating the rule frees both limits.
    EXPECT_EQ(view.maximumHeight(), QWIDGETSIZE_MAX);
}

class TopMostTest : public UiTest {};

TEST_F(TopMostTest, FollowsTabsNavigationAndPresentedScreens) {
    auto tabs = std::make_unique<platform::ui::TabBarController>();
    platform::ui::TabBarController* tabBar = tabs.get();
    auto learning = std::make_unique<ViewController>();
    ViewController* learningScreen = learning.get();
    auto nav = std::make_unique<platform::ui::NavigationController>(std::move(learning));
    std::vector<std::unique_ptr<ViewController>> screens;
    screens.push_back(std::make_unique<ViewController>());
    screens.push_back(std::move(nav));
    tabBar->setViewControllers(std::move(screens));
    window->setRootViewController(std::move(tabs));

    // The top-most screen follows the selected tab, then the top of a navigation stack, then any
    // screen presented from there.
    EXPECT_EQ(QKApplicationExtensions::topMostViewController(), tabBar->viewControllers().first());
    tabBar->setSelectedIndex(1);
    EXPECT_EQ(QKApplicationExtensions::topMostViewController(), learningScreen);
    auto sheet = std::make_unique<ViewController>();
    ViewController* presented = sheet.get();
    learningScreen->present(std::move(sheet), false);
    EXPECT_EQ(QKApplicationExtensions::topMostViewController(), presented);
}

// A plain TEST makes no window, so there is no key window; the ASSERT checks that condition first.
TEST(TopMost, NoneWithoutAKeyWindow) {
    ASSERT_EQ(platform::ui::Window::keyWindow(), nullptr);
    EXPECT_EQ(QKApplicationExtensions::topMostViewController(), nullptr);
}

} // namespace
