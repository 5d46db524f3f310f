// Tapped pushes routed into the app: the event each counts, in-app content waiting for the learning dashboard
// (and only waiting while start-up is still on its way to the tab bar), outside links opened at once.
#include "Common/NavigationTestSupport.h"
#include "Common/QRVGUIManager.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/CloudManagersTestSupport.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/UrlOpener.h"
#include "QKAdKit/QKATTMessageViewController.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKNavigationController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"

inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}

namespace {

using platform::ui::UrlOpener;
using platform::ui::ViewController;

// These identifiers are registered with the probes in SetUp, so a screen built from one of them
// turns out as a ProbeScreen. The tests compare that screen's identifier against these names to
// tell which screen the routing opened.
const QString kTabBar = "QRVTabBarViewController";
const QString kStudyGuide = "QRV3BuocOnThiMasterViewController";
const QString kPager = "QRVQuestionLearningMasterViewController";

// Builds a tap payload from the given extra fields plus an "aps" alert and the actionType.
// QVariantMap::insert replaces keys that already exist, so an "aps" or "actionType" in extra is
// overwritten. Because extra is taken by value, the caller's map is left unchanged.
QVariantMap push(const QString& actionType, QVariantMap extra = {}) {
    extra.insert("aps", QVariantMap{{"alert", "Tarvela"}});
    extra.insert("actionType", actionType);
    return extra;
}

// Every test starts from fresh shared notification and ad state. The push service's delegate is
// the shared manager, so taps reach it. The window's root is a plain navigation controller, which
// is neither a start-up screen nor the dashboard.
class NotificationRoutingTest : public CloudManagersTest {
protected:
    void SetUp() override {
        CloudManagersTest::SetUp();
        // The shared singletons keep state from one test to the next, so they are reset here and
        // again in TearDown.
        QRVNotificationManager::resetShared();
        QKATTMessageViewController::resetShownOnce();
        QKAdManager::resetShared();
        services->push().setDelegate(&manager());
        UrlOpener::clearOpenedUrls();
        // The probe registrations live as long as the fixture, so only this test's storyboard
        // lookups for these three identifiers are probed.
        probes.add(QRVStoryboard::main, kTabBar);
        probes.add(QRVStoryboard::about, kStudyGuide);
        probes.add(QRVStoryboard::learning, kPager);
        // A bare QKViewController inside a navigation controller stands for the app after start-up
        // with no tab bar yet.
        auto navigation = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        // The question test loads real content through learn(), so the database is reset before
        // anything else is torn down.
        QRVDatabaseManager::shared().resetForTesting();
        // The delegate is cleared before the base TearDown so the push service stops pointing at
        // the manager, which is reset right afterwards.
        services->push().setDelegate(nullptr);
        CloudManagersTest::TearDown();
        QRVNotificationManager::resetShared();
        QKAdManager::resetShared();
        QKATTMessageViewController::resetShownOnce();
    }

    // Goes through shared() on every call, so it stays correct after resetShared() runs in SetUp
    // or TearDown.
    static QRVNotificationManager& manager() { return QRVNotificationManager::shared(); }

    // The person taps the push; answers once the manager has heard it.
    void tapPush(const QVariantMap& payload) {
        // The baseline adds logged click events and opened URLs, because a tap may log an event,
        // open a link, or both. The wait ends as soon as either count grows. A tap that does
        // neither, such as an unknown action with no link, waits out the full 500 limit.
        const qsizetype before = clickEvents().size() + UrlOpener::openedUrls().size();
        services->push().tap(payload);
        // The tap arrives on the next turn of the loop; a few more let the routing settle.
        waitFor([&] { return clickEvents().size() + UrlOpener::openedUrls().size() > before; }, 500);
        QTest::qWait(20);
    }

    // The "NOTI_CLICK…" events logged so far, in order.
    QStringList clickEvents() const {
        // Reads the analytics file again on every call. It keeps only entries of type "event"
        // whose name starts with NOTI_CLICK, so other logged events never shift last().
        QStringList names;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(services->analytics().filePath()))
            if (entry.value("type").toString() == "event" &&
                entry.value("name").toString().startsWith("NOTI_CLICK"))
                names << entry.value("name").toString();
        return names;
    }

    // The window's root as the learning dashboard's tab would hold it.
    ViewController* showDashboard() {
        // The returned dashboard is the new navigation controller's top screen, which is what
        // handlePendingNotification expects to receive. flushDeletes runs after the swap so the
        // previous root is gone before the test inspects the window.
        auto navigation = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        ViewController* dashboard = navigation->topViewController();
        window->setRootViewController(std::move(navigation));
        flushDeletes();
        return dashboard;
    }

    // Opens the built sample content with the learner's licence class stored.
    static void learn(QRVLicenseType license) {
        // Resetting first drops the previous case's databases. The licence is stored as the
        // learning configuration before the directories and databases are set up, so each case of
        // the question test sees only its own licence.
        QRVDatabaseManager& database = QRVDatabaseManager::shared();
        database.resetForTesting();
        database.setConfiguration(QRVConfiguration(qlonglong(license.rawValue()),
                                                   QRVConfiguration::ConfigurationType::licenseIsLearning));
        database.prepareDatabaseDirectories();
        database.setUpDatabases();
    }

    ProbeRegistrations probes;
};

} // namespace

TEST_F(NotificationRoutingTest, EachTappedLinkCountsItsEvent) {
    struct Case {
        const char* name;
        QVariantMap payload;
        QString event;
    };
    // Each known action logs NOTI_CLICK_PUSH_ followed by the actionType, plus "_" and the
    // documentID when the payload carries one. For example, QRV_InternalContent with documentID
    // noti-1 logs NOTI_CLICK_PUSH_QRV_InternalContent_noti-1. The outside link carries no
    // documentID, so it logs the bare name.
    const Case cases[] = {
        {"internal content with a document", push("QRV_InternalContent", {{"documentID", "noti-1"}}),
         "NOTI_CLICK_PUSH_QRV_InternalContent_noti-1"},
        {"internal content alone", push("QRV_InternalContent"), "NOTI_CLICK_PUSH_QRV_InternalContent"},
        {"study guide", push("QRV_GuidingOnThi3Buoc"), "NOTI_CLICK_PUSH_QRV_GuidingOnThi3Buoc"},
        {"outside link", push("QRV_ExternalBrowserRUL", {{"targetURL", "https://example.com/a"}}),
         "NOTI_CLICK_PUSH_QRV_ExternalBrowserRUL"},
        {"advertising rates", push("QRV_AdvertisingContact", {{"documentID", "x"}}),
         "NOTI_CLICK_PUSH_QRV_AdvertisingContact_x"},
    };
    // All the cases run in one fixture, so last() is the event of the tap just made.
    for (const Case& c : cases) {
        tapPush(c.payload);
        ASSERT_FALSE(clickEvents().isEmpty()) << c.name;
        EXPECT_EQ(clickEvents().last(), c.event) << c.name;
    }
    const qsizetype counted = clickEvents().size();
    // This tap logs nothing and opens nothing, so tapPush waits out its whole limit before the
    // count is compared.
    tapPush(push("QRV_Unknown", {{"documentID", "y"}}));
    EXPECT_EQ(clickEvents().size(), counted); // an unknown action is no link of the app's
}

TEST_F(NotificationRoutingTest, InAppContentWaitsForTheDashboardAndTheLatestPushWins) {
    // The root is neither start-up nor the dashboard, so the tap replaces the root with a new tab
    // bar. The content itself is left waiting for the dashboard.
    tapPush(push("QRV_GuidingOnThi3Buoc", {{"documentID", "first"}}));
    // A new tab bar became the root; its dashboard will open the content.
    ProbeScreen* tabBar = probe(window->rootViewController());
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(tabBar->identifier, kTabBar);
    // A second in-app push while one is already waiting replaces it; the documentID "second" shows
    // that the latest push is the one kept.
    tapPush(push("QRV_GuidingOnThi3Buoc", {{"documentID", "second"}}));
    ASSERT_TRUE(manager().notificationWillBeHandleLater());
    EXPECT_EQ(manager().notificationWillBeHandleLater()->documentID, QString("second"));
    EXPECT_EQ(window->topMostViewController(), window->rootViewController()); // nothing opened yet

    ViewController* dashboard = showDashboard();
    // Returns true when it opens what was waiting, and then clears the pending notification.
    EXPECT_TRUE(manager().handlePendingNotification(dashboard));
    EXPECT_FALSE(manager().notificationWillBeHandleLater());
    ProbeScreen* guide = probe(window->topMostViewController());
    ASSERT_TRUE(guide);
    EXPECT_EQ(guide->identifier, kStudyGuide);
    // The guide is presented by the dashboard's navigation controller and is marked as reached
    // from a push.
    EXPECT_EQ(guide->presentingViewController(), dashboard->navigationController());
    ASSERT_TRUE(guide->configuration());
    EXPECT_EQ(guide->configuration()->sceneSource(), QRVSceneSource::notificationPush);

    // Appearing again with nothing waiting opens nothing more.
    EXPECT_FALSE(manager().handlePendingNotification(dashboard));
    EXPECT_EQ(window->topMostViewController(), guide);
}

// At either start-up root, an in-app push only waits. The root stays as it was, and the pending
// notification carries the contentID.
TEST_F(NotificationRoutingTest, DuringStartUpAPushOnlyWaits) {
    struct Case {
        const char* name;
        std::function<std::unique_ptr<ViewController>()> root;
    };
    const Case cases[] = {
        {"splash", [] { return std::make_unique<QRVSplashScreenViewController>(); }},
        {"first-run licence picker",
         [] {
             auto picker = std::make_unique<QRVLicensePickerViewController>();
             picker->setIsFirstTime(true);
             return std::make_unique<QKNavigationController>(std::move(picker));
         }},
    };
    for (const Case& c : cases) {
        // Each case builds a fresh root through its lambda.
        window->setRootViewController(c.root());
        ViewController* root = window->rootViewController();
        tapPush(push("QRV_InternalContent", {{"contentType", "QRV_Question"}, {"contentID", "12"}}));
        EXPECT_EQ(window->rootViewController(), root) << c.name; // start-up goes on to the tab bar itself
        ASSERT_TRUE(manager().notificationWillBeHandleLater()) << c.name;
        EXPECT_EQ(manager().notificationWillBeHandleLater()->internalContentID, QString("12")) << c.name;
        // The manager is not reset between loop rounds, so the pending notification is cleared by
        // hand; otherwise the next case would start with something already waiting.
        manager().setNotificationWillBeHandleLater(nullptr);
    }
}

TEST_F(NotificationRoutingTest, OutsideLinksOpenAtOnce) {
    const QUrl target("https://example.com/bai-viet");
    const QUrl promotion("https://example.com/khuyen-mai");
    struct Case {
        const char* name;
        QVariantMap payload;
        std::optional<QUrl> opened;
    };
    // The cases cover these inputs: a targetURL that is opened; a javascript: target, for which
    // nothing opens; an advertising contact, which opens the rate-card URL; an unknown action with
    // the kit's qk_url_external type, which opens qk_promote_url; and a payload with only "aps",
    // which opens nothing.
    const Case cases[] = {
        {"outside link", push("QRV_ExternalBrowserRUL", {{"targetURL", target.toString()}}), target},
        {"outside link of an unsafe kind",
         push("QRV_ExternalBrowserRUL", {{"targetURL", "javascript:alert(1)"}}), std::nullopt},
        {"advertising rates", push("QRV_AdvertisingContact"), QRVGUIManager::advertisingRateCardURL()},
        {"unknown action with the kit's promotion link",
         push("QRV_Unknown",
              {{"qk_notification_type", "qk_url_external"}, {"qk_promote_url", promotion.toString()}}),
         promotion},
        {"no link at all", {{"aps", QVariantMap{{"alert", "Tarvela"}}}}, std::nullopt},
    };
    ViewController* root = window->rootViewController();
    for (const Case& c : cases) {
        // The list of opened URLs is cleared each round so that each case's expectation covers
        // only its own tap.
        UrlOpener::clearOpenedUrls();
        tapPush(c.payload);
        // Each case expects either exactly one opened URL or none at all.
        EXPECT_EQ(UrlOpener::openedUrls(), c.opened ? QList<QUrl>{*c.opened} : QList<QUrl>{}) << c.name;
        // Outside links never leave anything waiting and never change the root, whether or not a
        // URL was opened.
        EXPECT_FALSE(manager().notificationWillBeHandleLater()) << c.name;
        EXPECT_EQ(window->rootViewController(), root) << c.name;
    }
    // The rate-card URL is pinned here because the case above compares against the same getter and
    // would pass for any value.
    EXPECT_EQ(QRVGUIManager::advertisingRateCardURL(), QUrl("https://tarvela.app/gplx/rate_card"));
}

TEST_F(NotificationRoutingTest, AQuestionPushEitherOpensTheQuestionOrSaysWhyItCannot) {
    // Question 305 is in the bank for A2 and the car classes, not for A1.
    struct Case {
        const char* name;
        QRVLicenseType license;
        const char* contentID;
        std::optional<QString> message; // none: the pager opens
    };
    // Question 305 under A2 opens the pager. The same number under A1, a number the bank lacks,
    // and a contentID that is not a number each expect their own alert message.
    const Case cases[] = {
        {"a question of the learner's class", QRVLicenseType::motoA2, "305", std::nullopt},
        {"a question the bank holds for other classes only", QRVLicenseType::motoA1, "305",
         "Câu hỏi 305 không thuộc bộ câu hỏi hạng A1 mà bạn đang học. Bạn có thể đổi hạng bằng trong Cài đặt "
         "để xem câu hỏi này."},
        {"a number the bank does not hold", QRVLicenseType::motoA1, "601",
         "Không tìm thấy câu hỏi 601 trong bộ câu hỏi."},
        {"no question number", QRVLicenseType::otoB2, "305a", "Không tìm thấy câu hỏi này trong bộ câu hỏi."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads the bank for its own licence before the tap, so the membership check
        // uses that licence.
        learn(c.license);
        tapPush(push("QRV_InternalContent", {{"contentType", "QRV_Question"}, {"contentID", c.contentID}}));
        ViewController* dashboard = showDashboard();
        // This returns true even when the result is an alert, because the pending push was still
        // handled.
        EXPECT_TRUE(manager().handlePendingNotification(dashboard));
        ViewController* top = window->topMostViewController();
        if (!c.message) {
            ProbeScreen* pager = probe(top);
            ASSERT_TRUE(pager);
            EXPECT_EQ(pager->identifier, kPager);
            continue;
        }
        // On failure nothing is pushed onto the dashboard's stack: it still holds one screen, and
        // the alert is the top-most controller.
        EXPECT_EQ(dashboard->navigationController()->viewControllers().size(), 1);
        auto* alert = qobject_cast<platform::ui::AlertController*>(top);
        ASSERT_TRUE(alert);
        // Every failure shares this title; only the message differs between cases.
        EXPECT_EQ(alert->alertTitle(), QString("Không mở được câu hỏi"));
        EXPECT_EQ(alert->message(), c.message);
    }
}
