#pragma once

#include "App/QRVScreens.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVHistoryNotice.h"
#include "Common/QRVSettingsNotice.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/Credential.h"
#include "Platform/Cloud/IdentityProvider.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TabBarController.h"
#include "Platform/UI/UrlOpener.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKATTMessageViewController.h"
#include "QKAdKit/QKAdManager.h"
#include "support/AppServiceRules.h"

#include <QJsonObject>

#include <optional>

// A fresh process as far as the tracking card, the ads, the push manager and the hub know, with every screen
// in its storyboard and the built sample bundle beside the test program. What the launch sets up (cloud
// services, databases) is left to the test or to AppTest.
class AppProcessTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_previousBundle = qgetenv("TARVELA_BUNDLE");
        qunsetenv("TARVELA_BUNDLE");
        QRVDatabaseManager::shared().resetForTesting();
        platform::cloud::CloudServices::resetShared();
        QRVNotificationManager::resetShared();
        QKATTMessageViewController::resetShownOnce();
        QKAdManager::resetShared();
        m_previousAdLoadDelay = platform::ads::AdsService::shared().loadDelayMilliseconds();
        platform::ads::AdsService::shared().setLoadDelayMilliseconds(0);
        platform::ui::UrlOpener::clearOpenedUrls();
        QRVGUIManager::shared().mainTabBarController = nullptr;
        QRVHistoryNotice::resetForTesting();
        QRVSettingsNotice::resetForTesting();
        QRVScreens::registerAll();
    }
    void TearDown() override {
        // Every screen the test went through found each picture it names.
        const QStringList missing = home.logLines().filter("No image named");
        EXPECT_TRUE(missing.isEmpty()) << missing.join("\n").toStdString();
        UiTest::TearDown();
        QKAdManager::resetShared();
        platform::ads::AdsService::shared().setLoadDelayMilliseconds(m_previousAdLoadDelay);
        QKAdManager::maxInterstitialAdsPerSession = 4;
        QKAdManager::interstitialAdMinInterval = 120.0;
        QKAdManager::appOpenAdMinInterval = 90.0;
        QKATTMessageViewController::resetShownOnce();
        QRVNotificationManager::resetShared();
        platform::cloud::CloudServices::resetShared();
        QRVDatabaseManager::shared().resetForTesting();
        QRVHistoryNotice::resetForTesting();
        QRVSettingsNotice::resetForTesting();
        if (!m_previousBundle.isEmpty())
            qputenv("TARVELA_BUNDLE", m_previousBundle);
    }

    // The cloud services the launch configured.
    static platform::cloud::CloudServices& cloud() { return *platform::cloud::CloudServices::shared(); }

    // Stores the licence being learned as the picker does (none removes it).
    static void storeLicense(std::optional<QRVLicenseType> license) {
        QRVDatabaseManager::shared().setConfiguration(
            QRVConfiguration(license ? QVariant(license->rawValue()) : QVariant(),
                             QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    }

    // Analytics entries of one type ("event", "userProperty") and name, in order.
    QList<QJsonObject> analytics(const QString& type, const QString& name) const {
        QList<QJsonObject> found;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(cloud().analytics().filePath()))
            if (entry.value("type").toString() == type && entry.value("name").toString() == name)
                found << entry;
        return found;
    }

    // The visible button of that object name, once there is one.
    QAbstractButton* waitForButton(const QString& objectName, int timeoutMs = 3000) {
        QAbstractButton* found = nullptr;
        waitFor(
            [&] {
                for (QAbstractButton* b : window->findChildren<QAbstractButton*>(objectName))
                    if (b->isVisible() && b->width() > 0)
                        found = b;
                return found != nullptr;
            },
            timeoutMs);
        return found;
    }

    // The screen on top, and the screen of that type once it is on top.
    platform::ui::ViewController* top() const { return window->topMostViewController(); }
    template <class Screen> Screen* waitForTop(int timeoutMs = 4000) {
        Screen* found = nullptr;
        waitFor([&] { return (found = qobject_cast<Screen*>(top())) != nullptr; }, timeoutMs);
        return found;
    }

    // The back button in the bar of the screen on top: the screen's own, else the bar's.
    void tapBack() {
        platform::ui::ViewController* screen = top();
        platform::ui::NavigationController* navigation = screen ? screen->navigationController() : nullptr;
        ASSERT_TRUE(navigation);
        QAbstractButton* back = nullptr;
        for (const char* name : {"backButton", "btnBack"})
            for (QAbstractButton* candidate : navigation->view()->findChildren<QAbstractButton*>(name))
                if (candidate->isVisible())
                    back = candidate;
        ASSERT_TRUE(back);
        tap(back);
        QTest::qWait(60);
    }

    // Waits until no progress box is left: a success or failure text goes after its display time, which
    // the clock is moved over; an indicator goes when its work ends.
    bool waitOutOverlay(int timeoutMs = 3000) {
        using platform::ui::ProgressOverlay;
        return waitFor(
            [this] {
                ProgressOverlay* overlay = ProgressOverlay::current();
                if (overlay && overlay->state() != ProgressOverlay::State::Indicator)
                    clock.advance(ProgressOverlay::displayMilliseconds(overlay->text()) / 1000.0);
                return !ProgressOverlay::current();
            },
            timeoutMs);
    }

    // Through the tracking card as a person goes: "continue", then the platform's prompt.
    void passTrackingCard(QKATTMessageViewController* card, bool allowTracking) {
        ASSERT_TRUE(card);
        ASSERT_TRUE(waitFor([&] { return card->btnContinue && card->btnContinue->isVisible(); }));
        QTest::qWait(0);
        tap(card->btnContinue.data());
        QAbstractButton* answer = waitForButton(allowTracking ? "trackingAllowButton" : "trackingDenyButton");
        ASSERT_TRUE(answer);
        tap(answer);
    }

private:
    QByteArray m_previousBundle;
    int m_previousAdLoadDelay = 0;
};

// The app as it runs after its launch: the process above with the sample content open and the cloud
// services in the test's home.
class AppTest : public AppProcessTest {
protected:
    void SetUp() override {
        AppProcessTest::SetUp();
        QRVDatabaseManager& databases = QRVDatabaseManager::shared();
        databases.prepareDatabaseDirectories();
        databases.setUpDatabases();
        services = &platform::cloud::CloudServices::configure(withAppRules());
    }

    // An account on the service, signed in with a Facebook identity; the identifier may be chosen.
    void signIn(const std::optional<QString>& name, const QString& uid = {}) {
        const QString subject = "fb-" + QString::number(++accounts);
        if (!uid.isEmpty()) {
            ASSERT_TRUE(services->accounts().createAccount(uid, "facebook.com", subject, name));
        }
        const QString token =
            services->identityProvider().issueFacebookToken({subject, name.value_or(""), ""});
        bool arrived = false;
        services->accounts().signIn(platform::cloud::Credential::facebook(token),
                                    [&](auto, auto) { arrived = true; });
        ASSERT_TRUE(waitFor([&] { return arrived; }));
        if (uid.isEmpty() && name != services->accounts().currentUser()->displayName()) {
            arrived = false;
            services->accounts().updateDisplayName(name, [&](auto) { arrived = true; });
            ASSERT_TRUE(waitFor([&] { return arrived; }));
        }
    }

    platform::cloud::CloudServices* services = nullptr;
    int accounts = 0;
};
