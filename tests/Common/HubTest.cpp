// The navigation hub: the screens it opens and how, and the routing of content links (questions,
// promotions, outside addresses, the study guide, the rate card).
#include "Common/NavigationTestSupport.h"
#include "Common/QRVGUIManager.h"
#include "Data/QRVActionTypeProtocol.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/CloudManagersTestSupport.h"
#include "Managers/QRVPromotionAd.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/UrlOpener.h"
#include "QKKit/Base/QKNavigationController.h"

#include <QCoreApplication>

#include <limits>
#include <map>

using platform::ui::ModalPresentationStyle;
using platform::ui::ProgressOverlay;
using platform::ui::UrlOpener;
using platform::ui::ViewController;
using Source = QKCommonPresentingSource;

namespace {

// Identifiers under which SetUp registers probe screens, so that each test can tell which screen
// the hub opened by reading ProbeScreen::identifier.
const QString kPager = QStringLiteral("QRVQuestionLearningMasterViewController");
const QString kTipPractice = QStringLiteral("QRVTipPracticeViewController");
const QString kGuide = QStringLiteral("QRV3BuocOnThiMasterViewController");
const QString kSignIn = QStringLiteral("QRVAuthMainMasterViewController");
const QString kBusinessForm = QStringLiteral("QRVBusinessSubmitBusinessFormViewController");

// Counts the progress overlay's appearances and disappearances.
class OverlayWatch : public QObject {
public:
    // The filter is installed on the application object, so it sees events for every object,
    // including each ProgressOverlay. The destructor removes it so that a watch never outlives its
    // test.
    OverlayWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~OverlayWatch() override { QCoreApplication::instance()->removeEventFilter(this); }
    int shown = 0;
    int hidden = 0;
    // Set on the latest appearance: true only when that overlay blocks interaction and shows no
    // text, as the promotion tests expect while a document is being fetched.
    bool blocked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (auto* overlay = dynamic_cast<ProgressOverlay*>(watched)) {
            if (event->type() == QEvent::Show) {
                ++shown;
                blocked = overlay->blocksInteraction() && overlay->text().isEmpty();
            } else if (event->type() == QEvent::Hide) {
                ++hidden;
            }
        }
        // Returning false only observes, so the show and hide events still reach the overlay.
        return false;
    }
};

// Builds a bare action item. Any argument left as nullopt stays unset, which the tests use to try
// items missing an action, a content type, an ID or a URL.
std::shared_ptr<QRVActionTypeProtocol> link(std::optional<QRVActionType> action,
                                            std::optional<QRVContentType> content = std::nullopt,
                                            std::optional<QString> contentID = std::nullopt,
                                            std::optional<QUrl> url = std::nullopt) {
    auto item = std::make_shared<QRVActionTypeProtocol>();
    item->actionType = action;
    item->internalContentType = content;
    item->internalContentID = std::move(contentID);
    item->extBrowserURL = std::move(url);
    return item;
}

std::shared_ptr<QRVActionTypeProtocol> questionLink(const QString& contentID) {
    return link(QRVActionType::internalContent, QRVContentType::question, contentID);
}

std::shared_ptr<QRVActionTypeProtocol> promotionLink(const QString& documentID) {
    return link(QRVActionType::internalContent, QRVContentType::promotionAd, documentID);
}

// The publish time is one second after the epoch, so it is long past, and the action type is
// always internal content, with the content type and ID varying per document.
platform::cloud::Fields linkFields(QRVContentType content, const QString& contentID) {
    // Published, so that a learner may read it.
    return {{"actionType", QRVActionType(QRVActionType::internalContent).rawValue()},
            {"contentType", content.rawValue()},
            {"contentID", contentID},
            {"publishStatus", 1},
            {"publishAt", platform::cloud::Timestamp::fromMicroseconds(1000000)}};
}

} // namespace

class HubTest : public CloudManagersTest {
protected:
    void SetUp() override {
        CloudManagersTest::SetUp();
        // Opened URLs are recorded across tests, so the list is emptied before and after each one.
        // The outside-link tests count its entries.
        UrlOpener::clearOpenedUrls();
        const std::pair<QRVStoryboard::Value, QString> screens[] = {
            {QRVStoryboard::learning, kPager},        {QRVStoryboard::tip, kTipPractice},
            {QRVStoryboard::about, kGuide},           {QRVStoryboard::auth, kSignIn},
            {QRVStoryboard::business, kBusinessForm}, {QRVStoryboard::main, "QRVTabBarViewController"},
        };
        // Every screen the hub may open is replaced by a probe under its own identifier, and
        // ProbeRegistrations takes them out again when the fixture is destroyed.
        for (const auto& [storyboard, identifier] : screens)
            probes.add(storyboard, identifier);
        // Home sits alone in a navigation stack that is the window's root, so a push over it shows
        // up as a second stack entry. Both pointers are QPointer so that a replaced root reads as
        // null.
        auto h = std::make_unique<QKViewController>();
        homeScreen = h.get();
        auto nav = std::make_unique<QKNavigationController>(std::move(h));
        navigation = nav.get();
        window->setRootViewController(std::move(nav));
    }
    void TearDown() override {
        // Resets the shared database so that the licence stored by launch does not reach later
        // tests.
        QRVDatabaseManager::shared().resetForTesting();
        UrlOpener::clearOpenedUrls();
        CloudManagersTest::TearDown();
    }

    // Opens the built sample content, with a licence class stored or none.
    void launch(std::optional<QRVLicenseType> license) {
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        // Resetting first lets launch be called again within one test, as the guide test does for
        // each licence, with no licence from the previous call left behind.
        manager.resetForTesting();
        if (license)
            manager.setConfiguration(QRVConfiguration(
                qlonglong(license->rawValue()), QRVConfiguration::ConfigurationType::licenseIsLearning));
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
    }

    std::shared_ptr<QRVPresentingConfiguration> pushFromHome() {
        // Each call makes a new configuration, so a test can check by pointer that the opened
        // screen got exactly the caller's object.
        return std::make_shared<QRVPresentingConfiguration>(Source::navigationEmbedded, homeScreen,
                                                            std::nullopt);
    }

    // The screen pushed over home, when it is a probe.
    ProbeScreen* pushed() const {
        const auto stack = navigation->viewControllers();
        // Exactly two entries means one screen sits above home. Any other depth, or a top screen
        // that is not a probe, gives nullptr.
        return stack.size() == 2 ? probe(stack.last()) : nullptr;
    }

    // Lets pending answers arrive, for cases where nothing is expected to happen.
    void settle(const OverlayWatch& watch) {
        // Waits until every overlay shown has been hidden, then lingers 50 ms so that a late push,
        // presentation or URL would be seen by the checks that follow.
        waitFor([&] { return watch.hidden >= watch.shown; });
        QTest::qWait(50);
    }

    ProbeRegistrations probes;
    QPointer<QKViewController> homeScreen;
    QPointer<platform::ui::NavigationController> navigation;
};

// Covers the parser alone: an optional leading + or -, then decimal digits only, inside the qint64
// range. For example, 9223372036854775808 is one past the maximum and yields nullopt, while the
// leading zeros of 007 still give 7.
TEST(HubQuestionID, OnlyASignAndDecimalDigitsWithin64BitsAreRead) {
    const std::pair<const char*, std::optional<qint64>> cases[] = {
        {"42", 42},
        {"+42", 42},
        {"-1", -1},
        {"007", 7},
        {"9223372036854775807", Q_INT64_C(9223372036854775807)},
        {"-9223372036854775808", std::numeric_limits<qint64>::min()},
        {"9223372036854775808", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"42a", std::nullopt},
        {"4 2", std::nullopt},
        {" 42", std::nullopt},
        {"42 ", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"+-4", std::nullopt},
        {"/", std::nullopt},
        {"4.0", std::nullopt},
        {"0x2A", std::nullopt},
        {"\u0664\u0662", std::nullopt}, // digits of another script
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(QRVGUIManager::questionIDFromContentID(QString::fromUtf8(text)), expected) << text;
}

TEST_F(HubTest, AQuestionLinkOpensThePagerWithTheCallersConfigurationOnlyForAReadableExistingQuestion) {
    launch(QRVLicenseType::otoB2);
    struct Case {
        const char* contentID;
        bool opens;
    };
    // A parsed number alone does not open the pager: -1, 0 and 601 are readable yet expected to
    // open nothing, while +42 and 42 open it.
    const Case cases[] = {
        {"+42", true}, {"42", true},  {"42a", false}, {"", false},    {"99999999999999999999", false},
        {"/", false},  {"-1", false}, {"0", false},   {"601", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contentID);
        const auto configuration = pushFromHome();
        QRVGUIManager::handleAction(questionLink(c.contentID).get(), configuration);
        ProbeScreen* screen = pushed();
        EXPECT_EQ(screen != nullptr, c.opens);
        if (screen) {
            EXPECT_EQ(screen->identifier, kPager);
            // Compared by pointer: the pager gets the very configuration passed in.
            EXPECT_EQ(screen->presentingConfiguration(), configuration);
            EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
            // Returning to home alone and flushing deletions keeps pushed() meaningful for the
            // next case.
            navigation->popToRootViewController(false);
            flushDeletes();
        }
    }
    // No content identifier at all.
    QRVGUIManager::handleAction(link(QRVActionType::internalContent, QRVContentType::question).get(),
                                pushFromHome());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(HubTest, AQuestionLinkOpensNothingWithoutAStoredLicence) {
    launch(std::nullopt);
    // Question 42 exists even with no licence stored, so the unchanged stack below cannot be put
    // down to a missing question.
    ASSERT_NE(QRVDatabaseManager::shared().question(42, std::nullopt), nullptr);
    QRVGUIManager::handleAction(questionLink("42").get(), pushFromHome());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(HubTest, ItemsWithoutAnActionOrContentTypeDoNothing) {
    launch(QRVLicenseType::otoB2);
    OverlayWatch watch;
    // A null item, one with no action type and one with no content type are each ignored: no
    // overlay, push, presentation or opened URL follows.
    QRVGUIManager::handleAction(nullptr, pushFromHome());
    QRVGUIManager::handleAction(link(std::nullopt, QRVContentType::question, "42").get(), pushFromHome());
    QRVGUIManager::handleAction(link(QRVActionType::internalContent, std::nullopt, "42").get(),
                                pushFromHome());
    settle(watch);
    EXPECT_EQ(watch.shown, 0);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(homeScreen->presentedViewController(), nullptr);
    EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
}

TEST_F(HubTest, APromotionThatLinksAQuestionEndsOnThePagerAfterOneOverlay) {
    launch(QRVLicenseType::otoB2);
    // The set call returns a false value when the document is stored, as each ASSERT_FALSE here
    // expects.
    ASSERT_FALSE(
        services->console().set("PromotionAds", "promo", linkFields(QRVContentType::question, "42")));
    OverlayWatch watch;
    const auto configuration = pushFromHome();
    QRVGUIManager::handleAction(promotionLink("promo").get(), configuration);
    // The overlay appears before handleAction returns, while the pager is pushed only later, once
    // the promotion document has arrived.
    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(watch.blocked);

    ASSERT_TRUE(waitFor([&] { return pushed() != nullptr; }));
    EXPECT_EQ(pushed()->identifier, kPager);
    // The configuration given for the promotion is the one the pager receives after the fetch.
    EXPECT_EQ(pushed()->presentingConfiguration(), configuration);
    settle(watch);
    EXPECT_EQ(watch.shown, 1);
    EXPECT_EQ(watch.hidden, 1);
    // The single overlay has been hidden again and none remains current.
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(HubTest, PromotionChainsStopAtAVisitedPromotionOrAfterOneFurtherPromotion) {
    launch(QRVLicenseType::otoB2);
    ASSERT_FALSE(
        services->console().set("PromotionAds", {{"self", linkFields(QRVContentType::promotionAd, "self")},
                                                 {"a", linkFields(QRVContentType::promotionAd, "b")},
                                                 {"b", linkFields(QRVContentType::promotionAd, "a")},
                                                 {"c", linkFields(QRVContentType::promotionAd, "d")},
                                                 {"d", linkFields(QRVContentType::promotionAd, "e")},
                                                 {"e", linkFields(QRVContentType::question, "42")}}));
    struct Case {
        const char* start;
        // The number of overlays expected, one per promotion document fetched.
        int fetches;
    };
    // self -> self; a -> b -> a; c -> d -> (e not followed, so its question never opens).
    for (const Case& c : {Case{"self", 1}, Case{"a", 2}, Case{"c", 2}}) {
        SCOPED_TRACE(c.start);
        OverlayWatch watch;
        QRVGUIManager::handleAction(promotionLink(c.start).get(), pushFromHome());
        // Waits for the expected count of overlays, then settle checks that no further fetch
        // starts. A stack still at home shows that no linked content opened.
        waitFor([&] { return watch.shown == c.fetches && watch.hidden == c.fetches; });
        settle(watch);
        EXPECT_EQ(watch.shown, c.fetches);
        EXPECT_EQ(watch.hidden, c.fetches);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }
}

TEST_F(HubTest, APromotionTileThatLinksItselfIsNotFetched) {
    launch(QRVLicenseType::otoB2);
    ASSERT_FALSE(
        services->console().set("PromotionAds", "tile", linkFields(QRVContentType::promotionAd, "tile")));
    // A promotion item built straight from a snapshot whose own ID is the one it links.
    // handleAction takes it as an action item, and no fetch is expected, unlike the promotionLink
    // item "self" above, which is fetched once.
    const platform::cloud::DocumentSnapshot snapshot(
        "PromotionAds", "tile",
        std::make_shared<const platform::cloud::Fields>(linkFields(QRVContentType::promotionAd, "tile")));
    const QRVPromotionAd tile(snapshot);
    OverlayWatch watch;
    QRVGUIManager::handleAction(&tile, pushFromHome());
    settle(watch);
    EXPECT_EQ(watch.shown, 0);
}

TEST_F(HubTest, PromotionLinksThatCannotBeLookedUpShowNothingAndAMissingOneOnlyClosesTheOverlay) {
    launch(QRVLicenseType::otoB2);
    OverlayWatch watch;
    // An empty ID, one containing a slash and one of 1501 characters, plus an item with no ID at
    // all, each return without showing an overlay.
    for (const QString& id : {QString(), QString("a/b"), QString(1501, QLatin1Char('x'))})
        QRVGUIManager::handleAction(promotionLink(id).get(), pushFromHome());
    QRVGUIManager::handleAction(link(QRVActionType::internalContent, QRVContentType::promotionAd).get(),
                                pushFromHome());
    settle(watch);
    EXPECT_EQ(watch.shown, 0);

    // A well-formed ID with no stored document does start a fetch: one overlay shows and is hidden
    // again when nothing is found, and nothing is pushed.
    QRVGUIManager::handleAction(promotionLink("missing").get(), pushFromHome());
    EXPECT_EQ(watch.shown, 1);
    ASSERT_TRUE(waitFor([&] { return watch.hidden == 1; }));
    settle(watch);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(HubTest, PracticalTestGuideOpensTheInAppGuideForB1AndB2AndOutsidePagesOtherwise) {
    // With no licence stored, the guide opens neither a screen nor a URL.
    launch(std::nullopt);
    QRVGUIManager::showPracticalTestGuide(pushFromHome());
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());

    std::map<int, QUrl> opened;
    for (QRVLicenseType license : QRVLicenseType::allCases()) {
        SCOPED_TRACE(license.shortName().toStdString());
        launch(license);
        // Cleared for each licence so that every case sees only its own opened URL.
        UrlOpener::clearOpenedUrls();
        const auto configuration = pushFromHome();
        QRVGUIManager::showPracticalTestGuide(configuration);
        // B1 and B2 push the tip-practice screen with the caller's configuration. Every other
        // licence opens exactly one https page and pushes nothing.
        const bool inApp = license == QRVLicenseType::otoB1 || license == QRVLicenseType::otoB2;
        if (inApp) {
            ASSERT_NE(pushed(), nullptr);
            EXPECT_EQ(pushed()->identifier, kTipPractice);
            EXPECT_EQ(pushed()->presentingConfiguration(), configuration);
            EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
            navigation->popToRootViewController(false);
            flushDeletes();
        } else {
            EXPECT_EQ(navigation->viewControllers().size(), 1);
            ASSERT_EQ(UrlOpener::openedUrls().size(), 1);
            const QUrl url = UrlOpener::openedUrls().first();
            EXPECT_EQ(url.scheme(), "https");
            // Keyed by raw value so that the pages of different licences can be compared below.
            opened[license.rawValue()] = url;
        }
    }
    // A3 and A4 share one page, and A1 and A2 differ in host. Each listed pair of different
    // licences from the two groups gets a different page.
    EXPECT_EQ(opened.at(QRVLicenseType::motoA3), opened.at(QRVLicenseType::motoA4));
    EXPECT_NE(opened.at(QRVLicenseType::motoA1).host(), opened.at(QRVLicenseType::motoA2).host());
    for (int a : {QRVLicenseType::motoA1, QRVLicenseType::otoC, QRVLicenseType::otoD, QRVLicenseType::otoE})
        for (int b : {QRVLicenseType::otoD, QRVLicenseType::otoE, QRVLicenseType::otoF}) {
            if (a != b) {
                EXPECT_NE(opened.at(a), opened.at(b)) << a << " " << b;
            }
        }
}

TEST_F(HubTest, TheStudyGuideIsAlwaysAPageSheetFromTheSourceScreenKeepingTheSceneSource) {
    // The caller asks for a push with a hidden bar, yet the guide is presented modally with the
    // bar shown.
    auto configuration = pushFromHome();
    configuration->setSceneSource(QRVSceneSource::tarvelaTopHeadBanner);
    configuration->setHiddenNavBar(true);
    QRVGUIManager::show3BuocOnThi(configuration);

    EXPECT_EQ(navigation->viewControllers().size(), 1);
    auto* presented =
        dynamic_cast<platform::ui::NavigationController*>(homeScreen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->modalPresentationStyle(), ModalPresentationStyle::PageSheet);
    EXPECT_FALSE(presented->isNavigationBarHidden());
    ProbeScreen* guide = probe(presented->topViewController());
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->identifier, kGuide);
    // The guide gets a new configuration: a modal source, home as fromVC and the caller's scene
    // source carried over. hiddenNavBar is false whatever the caller set.
    const auto own = guide->configuration();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, configuration);
    EXPECT_EQ(own->presentingSource(), Source::modalView);
    EXPECT_EQ(own->fromVC(), homeScreen.data());
    EXPECT_EQ(own->sceneSource(), QRVSceneSource(QRVSceneSource::tarvelaTopHeadBanner));
    EXPECT_FALSE(own->hiddenNavBar());

    // The study-guide link opens it the same way.
    guide->closeScene();
    // Deletions after closing are flushed so that home reports no presented screen before the link
    // is tried.
    flushDeletes();
    ASSERT_EQ(homeScreen->presentedViewController(), nullptr);
    // The guidingOnThi3Buoc action is given the caller's push-style configuration and still ends
    // as a page sheet over home.
    QRVGUIManager::handleAction(link(QRVActionType::guidingOnThi3Buoc).get(), configuration);
    ASSERT_NE(homeScreen->presentedViewController(), nullptr);
    EXPECT_EQ(homeScreen->presentedViewController()->modalPresentationStyle(),
              ModalPresentationStyle::PageSheet);
}

TEST_F(HubTest, OutsideLinksGoThroughTheAllowList) {
    // Only the https address and the rate card for advertisingContact are expected to open. The
    // file and javascript addresses and the item with no URL open nothing.
    QRVGUIManager::handleAction(
        link(QRVActionType::externalBrowserURL, std::nullopt, std::nullopt, QUrl("https://example.org/a"))
            .get(),
        pushFromHome());
    QRVGUIManager::handleAction(
        link(QRVActionType::externalBrowserURL, std::nullopt, std::nullopt, QUrl("file:///etc/passwd")).get(),
        pushFromHome());
    QRVGUIManager::handleAction(
        link(QRVActionType::externalBrowserURL, std::nullopt, std::nullopt, QUrl("javascript:alert(1)"))
            .get(),
        pushFromHome());
    QRVGUIManager::handleAction(link(QRVActionType::externalBrowserURL).get(), pushFromHome());
    QRVGUIManager::handleAction(link(QRVActionType::advertisingContact).get(), pushFromHome());

    const QList<QUrl> urls = UrlOpener::openedUrls();
    // Order follows the calls, so index 0 is the outside address and index 1 the rate card.
    ASSERT_EQ(urls.size(), 2);
    EXPECT_EQ(urls[0], QUrl("https://example.org/a"));
    EXPECT_EQ(urls[1].scheme(), "https");
    EXPECT_EQ(urls[1].path(), "/gplx/rate_card");
}

TEST_F(HubTest, SignInBusinessFormAndRootOpenAsTheirOperationsSay) {
    // Sign-in takes a screen rather than a configuration. It is presented full screen in its own
    // navigation controller, with a modal configuration from home and no scene source.
    QRVGUIManager::showSignIn(homeScreen);
    auto* presented =
        dynamic_cast<platform::ui::NavigationController*>(homeScreen->presentedViewController());
    ASSERT_NE(presented, nullptr);
    EXPECT_EQ(presented->modalPresentationStyle(), ModalPresentationStyle::FullScreen);
    ProbeScreen* signIn = probe(presented->topViewController());
    ASSERT_NE(signIn, nullptr);
    EXPECT_EQ(signIn->identifier, kSignIn);
    EXPECT_TRUE(signIn->hidesBottomBarWhenPushed());
    ASSERT_NE(signIn->configuration(), nullptr);
    EXPECT_EQ(signIn->configuration()->presentingSource(), Source::modalView);
    EXPECT_EQ(signIn->configuration()->fromVC(), homeScreen.data());
    EXPECT_EQ(signIn->configuration()->sceneSource(), std::nullopt);
    signIn->closeScene();
    flushDeletes();

    const auto configuration = pushFromHome();
    QRVGUIManager::showBusinessSubmitForm(configuration);
    ASSERT_NE(pushed(), nullptr);
    EXPECT_EQ(pushed()->identifier, kBusinessForm);
    EXPECT_EQ(pushed()->presentingConfiguration(), configuration);
    EXPECT_TRUE(pushed()->hidesBottomBarWhenPushed());

    // Replacing the root destroys the old navigation stack, which the QPointer shows as null once
    // deletions are flushed.
    QRVGUIManager::showRootViewController();
    flushDeletes();
    ASSERT_NE(probe(window->rootViewController()), nullptr);
    EXPECT_EQ(probe(window->rootViewController())->identifier, "QRVTabBarViewController");
    EXPECT_TRUE(navigation.isNull());
}

TEST_F(HubTest, ScreensThatAreNotInTheirStoryboardAreNotShown) {
    launch(QRVLicenseType::otoB2);
    const std::pair<QRVStoryboard::Value, QString> removed[] = {
        {QRVStoryboard::learning, kPager},
        {QRVStoryboard::about, kGuide},
        {QRVStoryboard::auth, kSignIn},
        {QRVStoryboard::main, "QRVTabBarViewController"},
    };
    // An empty factory unregisters each screen, so the storyboard makes nothing. Every opener
    // below then leaves home, its stack and the window root unchanged.
    for (const auto& [storyboard, identifier] : removed)
        QRVStoryboard(storyboard).registerScreen(identifier, {});
    QRVGUIManager::handleAction(questionLink("42").get(), pushFromHome());
    QRVGUIManager::show3BuocOnThi(pushFromHome());
    QRVGUIManager::showSignIn(homeScreen);
    QRVGUIManager::showRootViewController();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
    EXPECT_EQ(homeScreen->presentedViewController(), nullptr);
    EXPECT_EQ(window->rootViewController(), navigation.data());
}
