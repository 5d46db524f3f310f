/*
 * Tests QKNavigationController's back navigation and the interface manager's presentation paths.
 * Screen answers the pop-gesture question with a flag fixed at construction. The back-swipe test
 * builds stacks of one to three screens, tries both an edge drag and Alt+Left, waits for any
 * transition to end and then counts the screens left. Configuration holds the presenting options,
 * and FlowScreen keeps one and closes itself by popping or dismissing according to its source. The
 * presentation test shows a FlowScreen by each source, checks where it landed, closes it, and
 * expects the home screen back on top and appeared.
 */
#include "QKKit/Base/QKNavigationController.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKFlowNavigationHandleable.h"
#include "QKKit/Base/QKViewController.h"
#include "QKKit/Manager/QKGUIManager.h"

using namespace platform::ui;

namespace {

class Screen : public QKViewController {
    Q_OBJECT
public:
    explicit Screen(QString name, bool acceptsBackSwipe = true) : m_acceptsBackSwipe(acceptsBackSwipe) {
        setTitle(std::move(name));
    }
    // Asked before an interactive pop begins; false keeps the current screen in place.
    bool shouldReceivePopBackGesture() override { return m_acceptsBackSwipe; }

private:
    bool m_acceptsBackSwipe;
};

class Configuration : public QKPresentingConfigurationProtocol {
public:
    QKCommonPresentingSource presentingSource() const override { return m_source; }
    void setPresentingSource(QKCommonPresentingSource source) override { m_source = source; }
    ViewController* fromVC() const override { return m_from; }
    void setFromVC(ViewController* from) override { m_from = from; }
    ModalPresentationStyle modalPresentationStyle() const override { return m_style; }
    void setModalPresentationStyle(ModalPresentationStyle style) override { m_style = style; }
    bool hiddenNavBar() const override { return m_hiddenNavBar; }
    void setHiddenNavBar(bool hidden) override { m_hiddenNavBar = hidden; }
    bool hidesBarsOnSwipe() const override { return m_hidesBarsOnSwipe; }
    void setHidesBarsOnSwipe(bool hides) override { m_hidesBarsOnSwipe = hides; }

private:
    QKCommonPresentingSource m_source = QKCommonPresentingSource::navigationEmbedded;
    // Held as a QPointer, so it reads null once the source screen is destroyed.
    QPointer<ViewController> m_from;
    ModalPresentationStyle m_style = ModalPresentationStyle::FullScreen;
    bool m_hiddenNavBar = false;
    bool m_hidesBarsOnSwipe = false;
};

// A screen shown through the interface manager that closes itself by its presenting source, the way the
// program's screens do.
class FlowScreen : public Screen, public QKFlowNavigationHandleable {
    Q_OBJECT
public:
    FlowScreen() : Screen("Flow") {}
    std::shared_ptr<QKPresentingConfigurationProtocol> presentingConfiguration() const override {
        return m_configuration;
    }
    void setPresentingConfiguration(const std::shared_ptr<QKPresentingConfigurationProtocol>& c) override {
        m_configuration = c;
    }
    void closeScene() override {
        // Without a configuration or a navigation controller, closing does nothing.
        if (!m_configuration || !navigationController())
            return;
        // An asRootViewController source matches neither branch, so closing such a screen does
        // nothing here.
        if (m_configuration->presentingSource() == QKCommonPresentingSource::navigationEmbedded)
            navigationController()->popViewController(true);
        else if (m_configuration->presentingSource() == QKCommonPresentingSource::modalView)
            navigationController()->dismiss(true);
    }

private:
    std::shared_ptr<QKPresentingConfigurationProtocol> m_configuration;
};

class QKNavigationControllerTest : public UiTest {
protected:
    QKNavigationController* show(std::vector<std::unique_ptr<ViewController>> screens) {
        auto nav = std::make_unique<QKNavigationController>();
        for (auto& s : screens)
            nav->pushViewController(std::move(s), false);
        QKNavigationController* n = nav.get();
        window->setRootViewController(std::move(nav));
        return n;
    }
    // Starts 4 from the left edge, where a back swipe begins, and drags across to 300.
    void swipeBack() { drag({4, 400}, {300, 400}); }
};

TEST_F(QKNavigationControllerTest, BackSwipeBeginsOnlyWhenTheTopScreenAgrees) {
    struct Case {
        const char* what;
        int screens;
        enum Top { Agrees, Refuses, PlainPlatformScreen } top;
        int screensAfter;
    };
    // A single screen has nothing to go back to. A plain ViewController lacks the kit's
    // back-gesture answer, and its swipe is refused like an explicit refusal.
    const Case cases[] = {
        {"one screen", 1, Case::Agrees, 1},
        {"top agrees", 2, Case::Agrees, 1},
        {"top refuses", 2, Case::Refuses, 2},
        {"top cannot answer", 2, Case::PlainPlatformScreen, 2},
        {"three screens, top agrees", 3, Case::Agrees, 2},
    };
    for (const Case& c : cases) {
        for (bool byKey : {false, true}) {
            std::vector<std::unique_ptr<ViewController>> screens;
            for (int i = 0; i < c.screens - 1; ++i)
                screens.push_back(std::make_unique<Screen>(QString::number(i)));
            if (c.top == Case::PlainPlatformScreen)
                screens.push_back(std::make_unique<ViewController>());
            else
                screens.push_back(std::make_unique<Screen>("top", c.top == Case::Agrees));
            QKNavigationController* nav = show(std::move(screens));
            if (byKey)
                QTest::keyClick(window->windowHandle(), Qt::Key_Left, Qt::AltModifier);
            else
                swipeBack();
            // Polls until any pop has finished, so the count below reflects the final stack.
            QTRY_COMPARE(nav->isTransitioning(), false);
            EXPECT_EQ(nav->viewControllers().size(), c.screensAfter)
                << c.what << (byKey ? " (Alt+Left)" : "");
        }
    }
}

TEST_F(QKNavigationControllerTest, OtherGesturesItDecidesForAlwaysBegin) {
    QKNavigationController* nav = show({});
    PanGestureRecognizer other(window.get());
    other.setDelegate(nav);
    // The navigation controller lets a gesture it is delegate for begin, unless that gesture is
    // its own pop recognizer.
    EXPECT_TRUE(other.shouldBegin());
    EXPECT_FALSE(nav->interactivePopGestureRecognizer()->shouldBegin()); // no screen to go back to
}

TEST_F(QKNavigationControllerTest, ScreensShownByPresentingSourceCloseAgain) {
    for (QKCommonPresentingSource source :
         {QKCommonPresentingSource::navigationEmbedded, QKCommonPresentingSource::modalView,
          QKCommonPresentingSource::asRootViewController}) {
        SCOPED_TRACE(int(source));
        std::vector<std::unique_ptr<ViewController>> screens;
        screens.push_back(std::make_unique<Screen>("Home"));
        QKNavigationController* homeNav = show(std::move(screens));
        ViewController* home = homeNav->topViewController();

        auto configuration = std::make_shared<Configuration>();
        configuration->setPresentingSource(source);
        configuration->setFromVC(home);
        configuration->setModalPresentationStyle(ModalPresentationStyle::PageSheet);
        configuration->setHiddenNavBar(true);
        auto made = std::make_unique<FlowScreen>();
        QPointer<FlowScreen> flow = made.get();
        QKGUIManager::showViewController(std::move(made), configuration);
        QTRY_VERIFY(flow && flow->isAppeared());
        // The screen keeps the very configuration object it was shown with.
        EXPECT_EQ(flow->presentingConfiguration(), configuration);

        auto* flowNav = qobject_cast<QKNavigationController*>(flow->navigationController());
        ASSERT_NE(flowNav, nullptr);
        switch (source) {
        case QKCommonPresentingSource::navigationEmbedded:
            EXPECT_EQ(flowNav, homeNav);
            // An embedded screen shares the home navigation controller, whose bar is hidden
            // because the configuration asks for it.
            EXPECT_TRUE(homeNav->isNavigationBarHidden());
            break;
        case QKCommonPresentingSource::modalView:
            EXPECT_EQ(home->presentedViewController(), flowNav);
            EXPECT_EQ(flowNav->modalPresentationStyle(), ModalPresentationStyle::PageSheet);
            break;
        case QKCommonPresentingSource::asRootViewController:
            EXPECT_EQ(window->rootViewController(), flowNav);
            continue; // closing a root screen brings back the program's own root, which the kit has none of
        }
        flow->closeScene();
        // Waits for both the pop and the dismissal, whichever one the source caused.
        QTRY_VERIFY(!homeNav->isTransitioning() && !home->presentedViewController());
        // Runs deferred deletions, so the closed screen is destroyed and its QPointer reads null.
        flushDeletes();
        EXPECT_TRUE(flow.isNull());
        EXPECT_EQ(window->topMostViewController(), home);
        EXPECT_TRUE(home->isAppeared());
    }
}

} // namespace

#include "QKNavigationControllerTest.moc"
