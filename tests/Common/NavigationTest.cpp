// Scene sources, storyboards, the presenting configuration, the close rule, the bar title and the shared
// interface values.
#include "Common/NavigationTestSupport.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVInterfaceConstants.h"
#include "Common/QRVNavigationBarExtensions.h"
#include "Common/QRVSceneSource.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/NavigationController.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"

#include <QSet>

using platform::ui::ModalPresentationStyle;
using platform::ui::ViewController;
using Source = QKCommonPresentingSource;

TEST(NavigationSceneSource, RawTextsRoundTripAndOnlyExactTextsParse) {
    // Some raw texts differ from the case names; for example, notificationPush is stored as
    // notiPush. Each case must map to its raw text and back.
    const std::pair<QRVSceneSource::Value, const char*> cases[] = {
        {QRVSceneSource::tarvelaTopHeadBanner, "tarvelaTopHeadBanner"},
        {QRVSceneSource::offerArticleInContent, "offerActicleInContent"},
        {QRVSceneSource::offerArticleFooterAction, "offerActicleFooterAction"},
        {QRVSceneSource::notificationListing, "notiListing"},
        {QRVSceneSource::notificationPush, "notiPush"},
    };
    QSet<QRVSceneSource> distinct;
    for (const auto& [value, raw] : cases) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(QRVSceneSource(value).rawValue(), QString(raw));
        EXPECT_EQ(QRVSceneSource::fromRawValue(raw), QRVSceneSource(value));
        distinct.insert(value);
    }
    // Five distinct set entries show that the five cases are different values.
    EXPECT_EQ(distinct.size(), 5);
    // Parsing is exact and case-sensitive: the case-name spellings, a changed capital, a trailing
    // space and the empty text all give nullopt.
    for (const char* text : {"offerArticleInContent", "notificationPush", "NotiPush", "notiPush ", ""})
        EXPECT_EQ(QRVSceneSource::fromRawValue(text), std::nullopt) << text;
}

TEST(NavigationStoryboard, EachCaseNamesItsFileAndIsMadeOnce) {
    // Indexed by the raw case value, so this list must keep the enum's order and have kCount
    // entries.
    const char* const files[QRVStoryboard::kCount] = {
        "QRVMainStoryboard",
        "QRVAuthStoryboard",
        "QRVHomeStoryboard",
        "QRVLicenseLearning",
        "QRVDriverLicensePracticeStoryboard",
        "QRVSignStoryboard",
        "QRVSettingStoryboard",
        "QRVLawStoryboard",
        "QRVTipStoryboard",
        "QRVCommentStoryboard",
        "QRVAboutStoryboard",
        "QRVNotificationStoryboard",
        "QRVPromotionStoryboard",
        "QRVAMStoryboard",
        "QRVBusinessStoryboard",
    };
    for (int i = 0; i < QRVStoryboard::kCount; ++i) {
        const QRVStoryboard storyboard(static_cast<QRVStoryboard::Value>(i));
        SCOPED_TRACE(files[i]);
        EXPECT_EQ(storyboard.fileName(), QString(files[i]));
        EXPECT_EQ(storyboard.storyboard().name(), QString(files[i]));
        // Two QRVStoryboard values of the same case return the same shared storyboard object, so
        // each file is made once.
        EXPECT_EQ(&storyboard.sharedStoryboard(), &QRVStoryboard(storyboard.value()).sharedStoryboard());
        // storyboardObject is null for every case.
        EXPECT_EQ(storyboard.storyboardObject(), nullptr);
    }
}

TEST(NavigationStoryboard, AScreenRegisteredUnderACaseIsMadeByItsClassName) {
    TestHome home;
    const QRVStoryboard tip = QRVStoryboard::tip;
    // The template registration keys the screen by its class name. Instantiation from tip then
    // finds it, while law, with nothing registered, returns null.
    tip.registerScreen<QKViewController>();
    auto screen = QKViewController::qk_instantiateFrom<QKViewController>(tip);
    EXPECT_NE(screen, nullptr);
    // Not in another storyboard.
    EXPECT_EQ(QKViewController::qk_instantiateFrom<QKViewController>(QRVStoryboard(QRVStoryboard::law)),
              nullptr);
    // Registering an empty factory under the same name takes the screen out again, so a later test
    // sees tip without it.
    tip.registerScreen(QStringLiteral("QKViewController"), {});
    EXPECT_EQ(QKViewController::qk_instantiateFrom<QKViewController>(tip), nullptr);
}

TEST(NavigationConfiguration, TheCreatorSetsThreeFieldsAndLeavesTheDefaults) {
    auto from = std::make_unique<QKViewController>();
    // The three constructor arguments set the source, fromVC and scene source. The style defaults
    // to FullScreen and both bar flags to false.
    const QRVPresentingConfiguration c(Source::modalView, from.get(), QRVSceneSource::notificationPush);
    EXPECT_EQ(c.presentingSource(), Source::modalView);
    EXPECT_EQ(c.fromVC(), from.get());
    EXPECT_EQ(c.sceneSource(), QRVSceneSource(QRVSceneSource::notificationPush));
    EXPECT_EQ(c.modalPresentationStyle(), ModalPresentationStyle::FullScreen);
    EXPECT_FALSE(c.hiddenNavBar());
    EXPECT_FALSE(c.hidesBarsOnSwipe());
    // The source screen is not kept alive by the configuration.
    from.reset();
    // After the reset, fromVC reads null rather than a dangling pointer.
    EXPECT_EQ(c.fromVC(), nullptr);
}

// Home sits alone in a navigation stack that is the window root, and QPointers let tests see when
// closing deletes a screen.
class NavigationCloseSceneTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        auto h = std::make_unique<QKViewController>();
        homeScreen = h.get();
        auto nav = std::make_unique<QKNavigationController>(std::move(h));
        navigation = nav.get();
        window->setRootViewController(std::move(nav));
    }

    // Ownership of the screen passes to showViewController, so only a QPointer is kept, and it
    // turns null once closing deletes the screen.
    QPointer<ProbeScreen> show(Source source, ViewController* from) {
        auto screen = std::make_unique<ProbeScreen>();
        QPointer<ProbeScreen> weak = screen.get();
        QRVGUIManager::showViewController(
            std::move(screen), std::make_shared<QRVPresentingConfiguration>(source, from, std::nullopt));
        return weak;
    }

    QPointer<QKViewController> homeScreen;
    QPointer<platform::ui::NavigationController> navigation;
};

TEST_F(NavigationCloseSceneTest, NavigationEmbeddedPopsExactlyOneScreen) {
    QPointer<ProbeScreen> first = show(Source::navigationEmbedded, homeScreen);
    // The second screen is pushed from the first, giving home, first and second on the stack.
    QPointer<ProbeScreen> second = show(Source::navigationEmbedded, first);
    ASSERT_EQ(navigation->viewControllers().size(), 3);

    // Closing removes only the top screen, which is deleted once deletions are flushed.
    second->closeScene();
    flushDeletes();
    EXPECT_TRUE(second.isNull());
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{homeScreen, first}));
}

TEST_F(NavigationCloseSceneTest, ModalViewDismissesItsNavigationControllerAndDefaultsToFullScreenWithTheBar) {
    // A modal screen is wrapped in its own navigation controller presented from home, full screen
    // with the bar visible. Closing dismisses that controller and leaves the stack at home.
    QPointer<ProbeScreen> screen = show(Source::modalView, homeScreen);
    ASSERT_FALSE(screen.isNull());
    platform::ui::NavigationController* presented = screen->navigationController();
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(homeScreen->presentedViewController(), presented);
    EXPECT_EQ(presented->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
    EXPECT_FALSE(presented->isNavigationBarHidden());

    screen->closeScene();
    flushDeletes();
    EXPECT_TRUE(screen.isNull());
    EXPECT_EQ(homeScreen->presentedViewController(), nullptr);
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{homeScreen}));
}

TEST_F(NavigationCloseSceneTest, AsRootMakesANewMainTabBarTheRootAndReleasesTheOldHierarchy) {
    ProbeRegistrations probes;
    probes.add(QRVStoryboard::main, "QRVTabBarViewController");
    // Showing as root swaps the window's root, so the old home hierarchy is deleted. Closing then
    // makes a main tab bar probe the root, with the bottom bar not hidden.
    QPointer<ProbeScreen> screen = show(Source::asRootViewController, nullptr);
    ASSERT_FALSE(screen.isNull());
    flushDeletes();
    EXPECT_TRUE(homeScreen.isNull());

    screen->closeScene();
    flushDeletes();
    EXPECT_TRUE(screen.isNull());
    ProbeScreen* root = probe(window->rootViewController());
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->identifier, "QRVTabBarViewController");
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());
}

TEST_F(NavigationCloseSceneTest, WithoutAConfigurationOrANavigationControllerNothingCloses) {
    auto loose = std::make_unique<ProbeScreen>();
    // A screen with no configuration, a push configuration outside any stack and a modal one that
    // was never presented each close nothing, so the pushed probe and the stack stay.
    loose->closeScene(); // no configuration
    QPointer<ProbeScreen> pushed = show(Source::navigationEmbedded, homeScreen);
    ASSERT_FALSE(pushed.isNull());

    // A configuration that says "pushed" on a screen outside any stack.
    loose->setPresentingConfiguration(
        std::make_shared<QRVPresentingConfiguration>(Source::navigationEmbedded, homeScreen, std::nullopt));
    loose->closeScene();
    loose->setPresentingConfiguration(
        std::make_shared<QRVPresentingConfiguration>(Source::modalView, homeScreen, std::nullopt));
    loose->closeScene();
    flushDeletes();
    EXPECT_FALSE(pushed.isNull());
    EXPECT_EQ(navigation->viewControllers(), (QList<ViewController*>{homeScreen, pushed}));
}

TEST_F(NavigationCloseSceneTest, TitleAttributesAreReplacedAndClearedTogether) {
    platform::ui::NavigationBar* bar = navigation->navigationBar();
    const QFont font = QRVInterfaceConstants::questionTitleFont();
    // Font and colour are set together, and a nullopt argument clears that attribute rather than
    // keeping the earlier value, as the blue call shows for the font.
    QRVNavigationBarExtensions::applyTitleAttributes(bar, font, platform::ui::Color(Qt::red));
    EXPECT_EQ(bar->appearance().titleFont, font);
    EXPECT_EQ(bar->appearance().titleColor, platform::ui::Color(Qt::red));

    QRVNavigationBarExtensions::applyTitleAttributes(bar, std::nullopt, platform::ui::Color(Qt::blue));
    EXPECT_EQ(bar->appearance().titleFont, std::nullopt);
    EXPECT_EQ(bar->appearance().titleColor, platform::ui::Color(Qt::blue));

    QRVNavigationBarExtensions::applyTitleAttributes(bar, std::nullopt, std::nullopt);
    EXPECT_EQ(bar->appearance().titleFont, std::nullopt);
    EXPECT_EQ(bar->appearance().titleColor, std::nullopt);
}

TEST(NavigationInterfaceConstants, FontsAndHairlineAreTheSharedValues) {
    const QFont& title = QRVInterfaceConstants::questionTitleFont();
    // The title font is one shared object, returned by reference at the same address on each call.
    EXPECT_EQ(&title, &QRVInterfaceConstants::questionTitleFont());
    EXPECT_EQ(title, QKFontExtensions::font_SystemMedium(17));
    EXPECT_EQ(QRVInterfaceConstants::optionTextFont(), QKFontExtensions::font_SystemRegular(16));
    // The hairline is one physical pixel: at a screen scale of 2 it is 0.5 points.
    EXPECT_DOUBLE_EQ(QRVInterfaceConstants::hairlineWidth(), 1.0 / QKDeviceExtensions::screenScale());
}
