// Showing a screen by its presenting source (push, modal, root) and closing it again.
#include "Platform/UI/NavigationBar.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKFlowNavigationHandleable.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKPresentingConfigurationProtocol.h"
#include "QKKit/Base/QKViewController.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "QKKit/Manager/QKGUIManager.h"

using platform::ui::ModalPresentationStyle;
using platform::ui::ViewController;
using Source = QKCommonPresentingSource;

namespace {

// A plain holder for the presenting settings; its defaults are full-screen modal style with the
// bars shown and not hidden on swipe.
class Configuration : public QKPresentingConfigurationProtocol {
public:
    Configuration(Source source, ViewController* from) : m_source(source), m_from(from) {}
    Source presentingSource() const override { return m_source; }
    void setPresentingSource(Source source) override { m_source = source; }
    ViewController* fromVC() const override { return m_from; }
    void setFromVC(ViewController* from) override { m_from = from; }
    ModalPresentationStyle modalPresentationStyle() const override { return m_style; }
    void setModalPresentationStyle(ModalPresentationStyle style) override { m_style = style; }
    bool hiddenNavBar() const override { return m_hiddenNavBar; }
    void setHiddenNavBar(bool hidden) override { m_hiddenNavBar = hidden; }
    bool hidesBarsOnSwipe() const override { return m_hidesBarsOnSwipe; }
    void setHidesBarsOnSwipe(bool hides) override { m_hidesBarsOnSwipe = hides; }

private:
    Source m_source;
    // A QPointer, so a source screen that has been released reads as null.
    QPointer<ViewController> m_from;
    ModalPresentationStyle m_style = ModalPresentationStyle::FullScreen;
    bool m_hiddenNavBar = false;
    bool m_hidesBarsOnSwipe = false;
};

// A screen that closes itself by the source it was shown with, the way the program's screens do.
class FlowScreen : public QKViewController, public QKFlowNavigationHandleable {
public:
    // The optional flag outlives the screen: the destructor records whether a configuration had
    // been set, so a test can still learn it after the manager has dropped the screen.
    explicit FlowScreen(std::shared_ptr<bool> hadConfiguration = {})
        : m_hadConfiguration(std::move(hadConfiguration)) {}
    ~FlowScreen() override {
        if (m_hadConfiguration)
            *m_hadConfiguration = m_configuration != nullptr;
    }
    std::shared_ptr<QKPresentingConfigurationProtocol> presentingConfiguration() const override {
        return m_configuration;
    }
    void setPresentingConfiguration(const std::shared_ptr<QKPresentingConfigurationProtocol>& c) override {
        m_configuration = c;
    }
    // Closes by the source it was shown with. A pushed screen pops its own stack, and a modal one
    // dismisses the navigation controller that wraps it. A root screen is released by putting a
    // fresh bare screen in as root. Without a configuration, nothing happens.
    void closeScene() override {
        if (!m_configuration)
            return;
        switch (m_configuration->presentingSource()) {
        case Source::navigationEmbedded:
            navigationController()->popViewController(true);
            break;
        case Source::modalView:
            navigationController()->dismiss(true);
            break;
        case Source::asRootViewController:
            QKGUIManager::showViewControllerAsRoot(std::make_unique<QKViewController>());
            break;
        }
    }

private:
    std::shared_ptr<QKPresentingConfigurationProtocol> m_configuration;
    std::shared_ptr<bool> m_hadConfiguration;
};

class QKGUIManagerPresentingTest : public UiTest {
protected:
    // Home sits inside a navigation controller that is the window's root; both are held as
    // QPointers so tests can see them released.
    void SetUp() override {
        UiTest::SetUp();
        auto h = std::make_unique<QKViewController>();
        home = h.get();
        auto nav = std::make_unique<QKNavigationController>(std::move(h));
        navigation = nav.get();
        window->setRootViewController(std::move(nav));
    }
    // Shows a new screen and answers it (weakly: the screen belongs to the window's hierarchy, if shown).
    QPointer<FlowScreen> show(const std::shared_ptr<Configuration>& configuration) {
        auto screen = std::make_unique<FlowScreen>();
        QPointer<FlowScreen> weak = screen.get();
        QKGUIManager::showViewController(std::move(screen), configuration);
        return weak;
    }
    QPointer<QKViewController> home;
    QPointer<QKNavigationController> navigation;
};

TEST_F(QKGUIManagerPresentingTest, NavigationEmbeddedPushesOnTheSourceStackAndPopsAgain) {
    auto configuration = std::make_shared<Configuration>(Source::navigationEmbedded, home);
    configuration->setHiddenNavBar(true);
    configuration->setHidesBarsOnSwipe(true);
    // With home as the source, the screen is pushed onto home's navigation stack, and both bar
    // settings go to that stack's controller.
    QPointer<FlowScreen> screen = show(configuration);

    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(screen->presentingConfiguration(), configuration);
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{home, screen}));
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_TRUE(navigation->hidesBarsOnSwipe());
    EXPECT_EQ(window->topMostViewController(), screen.data());

    screen->closeScene();
    // The popped screen is deleted only when deferred deletes run, so the null check must come
    // after this.
    flushDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{home}));
}

TEST_F(QKGUIManagerPresentingTest, ModalViewPresentsANewNavigationControllerAndDismissesIt) {
    struct Case {
        ModalPresentationStyle style;
        bool hiddenNavBar;
    };
    // The defaults present full screen with the bar shown.
    for (const Case c :
         {Case{ModalPresentationStyle::FullScreen, false}, Case{ModalPresentationStyle::PageSheet, true}}) {
        SCOPED_TRACE(int(c.style));
        auto configuration = std::make_shared<Configuration>(Source::modalView, home);
        configuration->setModalPresentationStyle(c.style);
        configuration->setHiddenNavBar(c.hiddenNavBar);
        QPointer<FlowScreen> screen = show(configuration);

        ASSERT_FALSE(screen.isNull());
        // The modal source wraps the screen in a new navigation controller, presented from home,
        // which takes the style and the bar setting.
        auto* presented = qobject_cast<QKNavigationController*>(home->presentedViewController());
        ASSERT_NE(presented, nullptr);
        EXPECT_EQ(presented->viewControllers(), (QList<ViewController*>{screen}));
        EXPECT_EQ(presented->modalPresentationStyle(), c.style);
        EXPECT_EQ(presented->isNavigationBarHidden(), c.hiddenNavBar);
        EXPECT_FALSE(navigation->isNavigationBarHidden()); // the presenter's bar stays as it was
        EXPECT_EQ(window->topMostViewController(), screen.data());

        screen->closeScene();
        flushDeletes();
        EXPECT_TRUE(screen.isNull());
        EXPECT_EQ(home->presentedViewController(), nullptr);
        EXPECT_EQ(window->topMostViewController(), home.data());
    }
}

// The first pass replaces the root built in SetUp, and the second replaces the bare screen that
// the first pass's closeScene made root.
TEST_F(QKGUIManagerPresentingTest, AsRootWrapsTheScreenWithOrWithoutASource) {
    // Without a source the wrapping navigation controller, not the bare screen, becomes the root.
    for (bool withSource : {true, false}) {
        SCOPED_TRACE(withSource);
        QPointer<ViewController> oldRoot = window->rootViewController();
        // With a source, the top-most screen is passed, and without one a null source; both must
        // end with the same root.
        ViewController* from = withSource ? window->topMostViewController() : nullptr;
        auto configuration = std::make_shared<Configuration>(Source::asRootViewController, from);
        configuration->setHiddenNavBar(true);
        QPointer<FlowScreen> screen = show(configuration);
        flushDeletes();

        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(oldRoot.isNull()); // the old hierarchy is released
        auto* root = qobject_cast<QKNavigationController*>(window->rootViewController());
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->viewControllers(), (QList<ViewController*>{screen}));
        EXPECT_TRUE(root->isNavigationBarHidden());
        // The configuration's default style is FullScreen, and the new root carries it.
        EXPECT_EQ(root->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
        EXPECT_TRUE(screen->isAppeared());

        screen->closeScene();
        flushDeletes();
        EXPECT_TRUE(screen.isNull());
        // closeScene for a root screen installs a bare QKViewController, so the window always
        // keeps a root.
        EXPECT_NE(window->rootViewController(), nullptr);
    }
}

TEST_F(QKGUIManagerPresentingTest, WithoutTheSourceItNeedsNothingIsShown) {
    auto lone = std::make_unique<QKViewController>(); // in no navigation controller
    struct Case {
        const char* name;
        Source source;
        ViewController* from;
    };
    // The modal source needs a presenter, and a push needs a presenter inside a navigation
    // controller; each case lacks one of these.
    const Case cases[] = {
        {"modal without source", Source::modalView, nullptr},
        {"push without source", Source::navigationEmbedded, nullptr},
        {"push from a screen without navigation", Source::navigationEmbedded, lone.get()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto hadConfiguration = std::make_shared<bool>(false);
        auto screen = std::make_unique<FlowScreen>(hadConfiguration);
        QPointer<FlowScreen> weak = screen.get();
        QKGUIManager::showViewController(std::move(screen),
                                         std::make_shared<Configuration>(c.source, c.from));
        flushDeletes();
        EXPECT_TRUE(weak.isNull());
        EXPECT_TRUE(*hadConfiguration); // handed over before the screen was found unshowable
        EXPECT_EQ(window->topMostViewController(), home.data());
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }
    // A null screen with a usable source changes nothing.
    QKGUIManager::showViewController(nullptr, std::make_shared<Configuration>(Source::modalView, home));
    EXPECT_EQ(window->topMostViewController(), home.data());
}

TEST_F(QKGUIManagerPresentingTest, PresentViewControllerAsRootReplacesTheRootThenCompletes) {
    auto next = std::make_unique<QKViewController>();
    QPointer<ViewController> weak = next.get();
    int completions = 0;
    // The completion runs once, and by then the new screen is already the window's root.
    QKViewControllerExtensions::presentViewControllerAsRoot(home, std::move(next), true, [&] {
        EXPECT_EQ(window->rootViewController(), weak.data());
        ++completions;
    });
    flushDeletes();
    EXPECT_EQ(completions, 1);
    // The replaced root, home, has been released, and the window stays the key window.
    EXPECT_TRUE(home.isNull());
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_TRUE(weak->isAppeared());
}

} // namespace
