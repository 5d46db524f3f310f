/*
 * Checks how the ad manager serves interstitials: refusals, the single answer a shown ad gives on
 * dismissal, reloads after a show or a failed presentation, and how the two check flags gate
 * counting and timing. An interstitial must be preloaded after the ads service has started, and
 * the service answers loads on the next event-loop turn, so most tests start, preload and settle
 * before showing. Tests that rebuild the manager per case do so to reset its session count and
 * last serve time; the fixture puts the class-wide limits back.
 */
#include "AdKitTestSupport.h"
#include "Platform/Ads/AdOverlay.h"

#include <QLabel>

#include <functional>

namespace {

// Two units, so one can be loaded while the other stays empty.
const QString kUnit = QStringLiteral("unit/exam");
const QString kOtherUnit = QStringLiteral("unit/dashboard");

using InterstitialTest = AdManagerTest;

// Every refusal answers false during the call, shows nothing, and neither counts nor moves the clock.
TEST_F(InterstitialTest, RefusalsAnswerFalseAtOnce) {
    // withRoot and unit have defaults, so each case states only what it changes.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool withRoot = true;
        QString unit = kUnit;
    };
    const std::vector<Case> cases = {
        {"no root screen", {}, false},
        {"nothing loaded for the unit", {}, true, kOtherUnit},
        {"another full-screen ad on screen",
         [this] {
             // Fills the full-screen slot with an ad of the other unit, so this refusal differs
             // from a success only by the busy slot.
             manager->preloadInterstitialAd(kOtherUnit);
             settle();
             manager->showInterstitialAd(false, false, kOtherUnit, root, nullptr, {});
             ASSERT_TRUE(fullScreenAd());
         }},
        {"session limit reached", [this] { manager->_curInterstitialAdDidServeInSession = 4; }},
        {"interval not passed",
         [this] {
             // The last serve is set to now and then 119.9 s pass: 0.1 s short of the default 120
             // s interval.
             manager->lastDateServeInterstitial = now;
             advance(119.9);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh manager per case resets its count, last serve time and slot; the service stays
        // shared.
        manager = std::make_unique<QKAdManager>(&service, [this] { return now; });
        start();
        manager->preloadInterstitialAd(kUnit);
        settle();
        if (c.arrange)
            c.arrange();
        // Snapshots taken after arranging, so the checks below prove the refusal changed none of
        // them.
        const int served = manager->_curInterstitialAdDidServeInSession;
        const auto lastServe = manager->lastDateServeInterstitial;
        const bool slotTaken = manager->isFullscreenAdShowing;

        QList<bool> answers;
        manager->showInterstitialAd(true, true, c.unit, c.withRoot ? root : nullptr, nullptr,
                                    [&](bool shown) { answers << shown; });
        // The false is already there when showInterstitialAd returns.
        EXPECT_EQ(answers, QList<bool>{false});
        EXPECT_EQ(manager->_curInterstitialAdDidServeInSession, served);
        EXPECT_EQ(manager->lastDateServeInterstitial, lastServe);
        EXPECT_EQ(manager->isFullscreenAdShowing, slotTaken);
        // Settling proves that no second answer arrives later.
        settle();
        EXPECT_EQ(answers.size(), 1);
        // Only the busy-slot case leaves an ad on screen; closing it frees the slot before the
        // next case.
        if (fullScreenAd())
            closeFullScreenAd();
        ASSERT_TRUE(waitFor([&] { return !fullScreenAd(); }));
    }
}

TEST_F(InterstitialTest, TheShowFlagOffAnswersFalseWithoutTouchingTheManager) {
    QList<bool> answers;
    // The static overload takes a leading show flag; with it off the test expects an immediate
    // false and no ad, though nothing was started or loaded.
    QKAdManager::showInterstitialAd(false, true, true, kUnit, root, nullptr,
                                    [&](bool shown) { answers << shown; });
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_FALSE(fullScreenAd());
}

TEST_F(InterstitialTest, AShownAdAnswersTrueOnceOnDismissalAndItsUnitReloads) {
    start();
    manager->preloadInterstitialAd(kUnit);
    settle();

    QList<bool> answers;
    manager->showInterstitialAd(true, true, kUnit, root, nullptr, [&](bool shown) { answers << shown; });
    // A shown ad answers only when it is dismissed, not when it is presented.
    EXPECT_TRUE(answers.isEmpty()); // not at presentation
    EXPECT_TRUE(manager->isFullscreenAdShowing);
    // Counting and timing happen at presentation: count 1 and a last serve equal to the test
    // clock's now.
    EXPECT_EQ(manager->_curInterstitialAdDidServeInSession, 1);
    EXPECT_EQ(manager->lastDateServeInterstitial, now);

    closeFullScreenAd();
    ASSERT_TRUE(waitFor([&] { return !answers.isEmpty(); }));
    settle();
    EXPECT_EQ(answers, QList<bool>{true});
    EXPECT_FALSE(manager->isFullscreenAdShowing);

    // A fresh ad of the unit was asked for at once: it shows without another preload.
    EXPECT_EQ(serveInterstitial(kUnit, false, false), true);
}

TEST_F(InterstitialTest, AnAdThatFailsToPresentAnswersFalseFreesTheSlotAndReloads) {
    start();
    manager->preloadInterstitialAd(kUnit);
    settle();

    // With the window hidden there is nowhere to present, so presentation fails after the call
    // returns and the false arrives asynchronously.
    window->hide(); // nowhere to present
    QList<bool> answers;
    manager->showInterstitialAd(false, false, kUnit, root, nullptr, [&](bool shown) { answers << shown; });
    EXPECT_TRUE(answers.isEmpty());
    ASSERT_TRUE(waitFor([&] { return !answers.isEmpty(); }));
    EXPECT_EQ(answers, QList<bool>{false});
    EXPECT_FALSE(manager->isFullscreenAdShowing);

    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    settle();
    EXPECT_EQ(answers.size(), 1);
    // The unit reloaded after the failure, so this show succeeds without another preload.
    EXPECT_EQ(serveInterstitial(kUnit, false, false), true);
}

TEST_F(InterstitialTest, SessionLimitAndIntervalFollowTheChecksAsked) {
    struct Step {
        double after; // seconds since the step before
        bool checkSessionLimit;
        bool checkInterval;
        bool shown;
    };
    struct Case {
        const char* name;
        int maxPerSession;
        double minInterval;
        std::vector<Step> steps;
    };
    // Defaults: four shows 120 s apart use up the limit of 4, and the fifth is refused even 500 s
    // later. Splash: 100 s after the first show is under 240 s; 140 s more makes 240 and passes.
    // Exam: with a limit of 1, the third show, checking the limit, is refused. Neither check: the
    // unchecked show at 100 s is not timed, so the interval check at 240 s still passes; with a
    // limit of 2, the last show passes, so the unchecked shows were not counted.
    const std::vector<Case> cases = {
        {"defaults: the fifth is refused even after the interval",
         4,
         120,
         {{0, true, true, true},
          {120, true, true, true},
          {120, true, true, true},
          {120, true, true, true},
          {500, true, true, false}}},
        {"splash limits: 100 s later refused, 240 s after the first shown",
         999,
         240,
         {{0, true, true, true}, {100, true, true, false}, {140, true, true, true}}},
        {"exam result: limit counted, clock untouched",
         1,
         240,
         {{0, true, false, true}, {0, false, true, true}, {0, true, false, false}}},
        {"neither check: shown, neither counted nor timed",
         2,
         240,
         {{0, true, true, true},
          {100, false, false, true},
          {140, false, true, true},
          {0, true, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These limits are class-wide statics; the fixture's TearDown restores the defaults.
        QKAdManager::maxInterstitialAdsPerSession = c.maxPerSession;
        QKAdManager::interstitialAdMinInterval = c.minInterval;
        manager = std::make_unique<QKAdManager>(&service, [this] { return now; });
        start();
        manager->preloadInterstitialAd(kUnit);
        settle();
        int index = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(index++);
            advance(step.after);
            EXPECT_EQ(serveInterstitial(kUnit, step.checkSessionLimit, step.checkInterval), step.shown);
        }
    }
}

TEST_F(InterstitialTest, AShowOfAnUnloadedUnitStartsNoLoad) {
    start();
    // A failed show must not start a load: after settling, the unit is still empty.
    EXPECT_EQ(serveInterstitial(kUnit, false, false), false);
    settle();
    EXPECT_EQ(serveInterstitial(kUnit, false, false), false);
}

TEST_F(InterstitialTest, PreloadsBeforeTheStartAreDroppedNotQueued) {
    // A preload asked for before the start is dropped and not run after it; a preload with the
    // load flag off does nothing either.
    manager->preloadInterstitialAd(true, kUnit);
    start();
    settle();
    EXPECT_EQ(serveInterstitial(kUnit, false, false), false);

    manager->preloadInterstitialAd(false, kUnit); // the load flag off
    settle();
    EXPECT_EQ(serveInterstitial(kUnit, false, false), false);

    manager->preloadInterstitialAd(true, kUnit);
    settle();
    EXPECT_EQ(serveInterstitial(kUnit, false, false), true);
}

TEST_F(InterstitialTest, ALoadFailureLeavesTheUnitEmptyUntilAskedAgain) {
    start();
    // Remembers how many log lines exist so far, to show that the failed load adds none.
    const qsizetype logged = home.logLines().size();
    // Makes the service's next call fail, which here is the preload.
    service.switches().failNextCall();
    manager->preloadInterstitialAd(kUnit);
    settle();
    EXPECT_EQ(home.logLines().size(), logged); // dropped silently
    EXPECT_EQ(serveInterstitial(kUnit, false, false), false);

    manager->preloadInterstitialAd(kUnit);
    settle();
    EXPECT_EQ(serveInterstitial(kUnit, false, false), true);
}

TEST_F(InterstitialTest, DebugModeServesTheServiceTestUnit) {
    bool started = false;
    manager->startAdService(std::nullopt, std::nullopt, true, {}, [&] { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    manager->preloadInterstitialAd(kUnit);
    settle();
    // In debug mode the test expects an ad for kOtherUnit, which was never preloaded, carrying the
    // service's test interstitial unit id.
    manager->showInterstitialAd(false, false, kOtherUnit, root, nullptr, {});
    QWidget* ad = fullScreenAd();
    ASSERT_TRUE(ad);
    auto* overlay = qobject_cast<platform::ads::AdOverlay*>(ad);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->adUnitID(),
              platform::ads::AdsService::testAdUnitID(platform::ads::AdsService::Format::Interstitial));
    closeFullScreenAd();
}

} // namespace
