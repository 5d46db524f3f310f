#pragma once

#include "Platform/Ads/AdsService.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdManager.h"

#include <QDateTime>

#include <memory>
#include <optional>

// An ad manager on an ads service of its own (ads load on the next turn of the event loop) with a clock the
// test moves by hand, a shown window with a root screen to present from, and the class-wide serving limits
// put back after each test.
class AdManagerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        service.setLoadDelayMilliseconds(0);
        window->setRootViewController(std::make_unique<platform::ui::ViewController>());
        root = window->rootViewController();
        manager = std::make_unique<QKAdManager>(&service, [this] { return now; });
    }
    void TearDown() override {
        manager.reset();
        QKAdManager::maxInterstitialAdsPerSession = 4;
        QKAdManager::interstitialAdMinInterval = 120.0;
        QKAdManager::appOpenAdMinInterval = 90.0;
        UiTest::TearDown();
    }

    void advance(double seconds) { now = now.addMSecs(qint64(seconds * 1000)); }

    // Starts the ads service and waits until it has.
    void start() {
        bool started = false;
        manager->startAdService(std::nullopt, std::nullopt, {}, [&] { started = true; });
        ASSERT_TRUE(waitFor([&] { return started; }));
    }
    // Lets the ads service answer the loads asked for so far.
    static void settle() { QTest::qWait(20); }

    // Shows an interstitial of the unit. Refused: the answer arrived during the call. Shown: the ad is
    // closed, and the answer is the one that arrives on dismissal. Checks that the answer comes exactly once.
    std::optional<bool> serveInterstitial(const QString& unit, bool checkSessionLimit, bool checkInterval) {
        QList<bool> answers;
        manager->showInterstitialAd(checkSessionLimit, checkInterval, unit, root, nullptr,
                                    [&answers](bool shown) { answers << shown; });
        if (answers.isEmpty()) {
            EXPECT_TRUE(fullScreenAd());
            closeFullScreenAd();
            EXPECT_TRUE(waitFor([&] { return !answers.isEmpty(); }));
        }
        settle(); // the unit reloads meanwhile
        EXPECT_EQ(answers.size(), 1);
        return answers.isEmpty() ? std::nullopt : std::optional<bool>(answers.first());
    }

    platform::ads::AdsService service;
    QDateTime now = QDateTime(QDate(2024, 3, 1), QTime(8, 0), Qt::UTC);
    platform::ui::ViewController* root = nullptr;
    std::unique_ptr<QKAdManager> manager;
};
