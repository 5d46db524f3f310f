// The splash: the tracking card, what its completion sets and starts, and where the window goes one second
// later.
#include "App/QRVStartupProbe.h"
#include "AppTestSupport.h"
#include "Common/QRVSettingsNotice.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfigurationManager.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Social/FacebookSettings.h"
#include "Platform/UI/DeviceProfile.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Toast.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVLaunchScreenViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "support/Screenshots.h"

#include <QLabel>

#include <cerrno>

namespace {

using Splash = QRVSplashScreenViewController;

class SplashTest : public AppTest {
protected:
    // The main storyboard's first screen as the window's root, as the entry point shows it.
    Splash* showSplash() {
        auto screen = QRVStoryboard(QRVStoryboard::main)
                          .storyboard()
                          .instantiateViewController("QRVSplashScreenViewController");
        auto* splash = qobject_cast<Splash*>(screen.get());
        EXPECT_TRUE(splash);
        window->setRootViewController(std::move(screen));
        return splash;
    }

    // Runs the clock through the route delay: the splash stays to its last moment, then the window moves on.
    void runRouteDelay(Splash* splash) {
        QPointer<Splash> alive = splash;
        ASSERT_TRUE(waitFor([&] { return alive && alive->isRouteTimerScheduled(); }));
        clock.advance(Splash::kRouteDelay - 0.001);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->rootViewController(), splash) << "routed before the second was up";
        clock.advance(0.001);
        EXPECT_TRUE(waitFor([&] { return window->rootViewController() != splash; }));
    }

    // The interstitial of the unit is kept: it shows (and is closed again), where a missing one is refused.
    bool interstitialIsKept(const QString& unit) {
        std::optional<bool> answer;
        QKAdManager::shared().showInterstitialAd(false, false, unit, window->rootViewController(), nullptr,
                                                 [&](bool shown) { answer = shown; });
        if (answer)
            return false;
        QAbstractButton* close = waitForButton("adCloseButton");
        if (!close)
            return false;
        tap(close);
        return waitFor([&] { return answer.has_value(); }) && *answer;
    }
};

// A start whose settings file took a stray comma in a hand edit since the last session, in which the licence
// was chosen.
class SplashAfterAStrayCommaTest : public SplashTest {
protected:
    void SetUp() override {
        const QString preferences = home.filePath("Library/Preferences");
        ASSERT_TRUE(QDir().mkpath(preferences));
        const QString file = QDir(preferences).filePath(platform::AppNames::current().preferencesFileName);
        {
            platform::UserDefaults lastSession(file);
            lastSession.setValue("kQRVLicenseIsLearning", qlonglong(QRVLicenseType(QRVLicenseType::otoB2).rawValue()));
        }
        QFile edited(file);
        ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
        QByteArray bytes = edited.readAll();
        bytes.insert(bytes.lastIndexOf('}'), ",");
        edited.resize(0);
        edited.write(bytes);
        edited.close();
        SplashTest::SetUp();
    }
};

} // namespace

TEST(SplashReminder, AllowedOnEvenSessionsFromTheFourth) {
    for (const qint64 session : {4, 6, 8, 100})
        EXPECT_TRUE(Splash::isReminderAllowed(session)) << session;
    for (const qint64 session : {0, 1, 2, 3, 5, 7})
        EXPECT_FALSE(Splash::isReminderAllowed(session)) << session;
}

TEST_F(SplashTest, FirstRunCardCompletionStartsTheAdsAndLeadsToThePicker) {
    Splash* splash = showSplash();
    ASSERT_TRUE(splash);
    QKATTMessageViewController* card = splash->attMessageVC();
    ASSERT_TRUE(card);
    ASSERT_TRUE(waitFor([&] { return card->view()->isVisible(); }));
    // The card sits in the middle, inside the margins, at most 380 points wide.
    const QRect frame = card->view()->geometry();
    const QRect bounds = splash->view()->rect();
    EXPECT_LE(frame.width(), 380);
    EXPECT_GE(frame.left(), 16) << frame.x() << "," << frame.width() << " in " << bounds.width();
    EXPECT_LE(frame.right(), bounds.right() - 16);
    EXPECT_GE(frame.top(), 20);
    EXPECT_LE(qAbs(frame.center().x() - bounds.center().x()), 1);
    EXPECT_TRUE(analytics("userProperty", "att_auth_status").isEmpty()); // not before the person answers

    passTrackingCard(card, false);
    runRouteDelay(splash);

    // The card's completion ran once.
    const QList<QJsonObject> status = analytics("userProperty", "att_auth_status");
    ASSERT_EQ(status.size(), 1);
    EXPECT_EQ(status.first().value("value").toString(), "denied");
    // Declined: neither the social nor the partner network tracks.
    EXPECT_FALSE(platform::social::FacebookSettings::shared().isAdvertiserTrackingEnabled());
    EXPECT_EQ(QKAdManager::maxInterstitialAdsPerSession, 999);
    EXPECT_EQ(QKAdManager::interstitialAdMinInterval, 240.0);
    EXPECT_EQ(QKAdManager::appOpenAdMinInterval, 600.0);

    // The first run goes to the licence picker, without a way back; no tab bar is made.
    auto* navigation = qobject_cast<platform::ui::NavigationController*>(window->rootViewController());
    ASSERT_TRUE(navigation);
    auto* picker = qobject_cast<QRVLicensePickerViewController*>(navigation->topViewController());
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isFirstTime());
    EXPECT_FALSE(QRVGUIManager::shared().mainTabBarController);

    // The ads service started with the splash's test devices, then loaded the app-open ad and three
    // interstitials.
    QKAdManager& ads = QKAdManager::shared();
    ASSERT_TRUE(waitFor([&] {
        return ads.adServiceInitializationState == QKAdManager::AdServiceInitializationState::initialized;
    }));
    EXPECT_FALSE(platform::ads::AdsService::shared().isPartnerAdvertiserTrackingEnabled());
    for (const QString& device : QKAdAccount::splashTestDevices)
        EXPECT_TRUE(platform::ads::AdsService::shared().testDeviceIdentifiers().contains(device));
    ASSERT_TRUE(waitFor([&] { return ads._appOpenAd != nullptr; }));
    EXPECT_EQ(ads._appOpenAdUnitID, QKAdAccount::appOpenAdUnitID);
    for (const QString& unit :
         {QKAdAccount::examInterstitialAdUnitID, QKAdAccount::dashboardInterstitialAdUnitID,
          QKAdAccount::settingsInterstitialAdUnitID})
        EXPECT_TRUE(interstitialIsKept(unit)) << unit.toStdString();
}

TEST_F(SplashTest, AStoredLicenceLeadsToTheTabBarAndALaterSplashDoesNotAskAgain) {
    storeLicense(QRVLicenseType::otoB2);
    Splash* splash = showSplash();
    ASSERT_TRUE(splash);
    passTrackingCard(splash->attMessageVC(), true);
    runRouteDelay(splash);
    auto* tabBar = qobject_cast<QRVTabBarViewController*>(window->rootViewController());
    ASSERT_TRUE(tabBar);
    EXPECT_EQ(QRVGUIManager::shared().mainTabBarController, tabBar);
    ASSERT_EQ(analytics("userProperty", "att_auth_status").size(), 1);
    EXPECT_EQ(analytics("userProperty", "att_auth_status").first().value("value").toString(), "authorized");
    // Allowed: both networks track.
    EXPECT_TRUE(platform::social::FacebookSettings::shared().isAdvertiserTrackingEnabled());
    EXPECT_TRUE(
        waitFor([] { return platform::ads::AdsService::shared().isPartnerAdvertiserTrackingEnabled(); }));

    // The card shows once per process: a second splash completes at once, without the card.
    Splash* again = showSplash();
    ASSERT_TRUE(again);
    EXPECT_TRUE(waitFor([&] { return again->isRouteTimerScheduled(); }, 500));
    EXPECT_FALSE(again->attMessageVC()->view()->isVisible());
    EXPECT_EQ(analytics("userProperty", "att_auth_status").size(), 2);
    clock.advance(Splash::kRouteDelay);
    EXPECT_TRUE(
        waitFor([&] { return qobject_cast<QRVTabBarViewController*>(window->rootViewController()); }));
}

// The card is as tall as what it holds, so its text runs straight on to its buttons, and it stands clear of
// the app's name under it: the first time (one button) and as a reminder (two), on the tall phone and the
// small one.
TEST_F(SplashTest, TheCardFitsItsContentsAndKeepsClearOfTheNameAtBothPhoneSizes) {
    for (bool reminder : {false, true}) {
        if (reminder) {
            // A person who denied tracking, on a session that may remind them.
            bool answered = false;
            platform::ads::TrackingAuthorization::requestAuthorization([&](auto) { answered = true; });
            QAbstractButton* deny = waitForButton("trackingDenyButton");
            ASSERT_TRUE(deny);
            tap(deny);
            ASSERT_TRUE(waitFor([&] { return answered; }));
            QRVConfigurationManager::setSessionCounting(4);
        }
        for (const char* device : {"iphone-14", "iphone-se"}) {
            SCOPED_TRACE(std::string(device) + (reminder ? ", reminder" : ", first time"));
            window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named(device));
            window->makeKeyAndVisible();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
            QKATTMessageViewController::resetShownOnce();
            Splash* splash = showSplash();
            ASSERT_TRUE(splash);
            QKATTMessageViewController* card = splash->attMessageVC();
            ASSERT_TRUE(card);
            ASSERT_TRUE(waitFor([&] { return card->view()->isVisible(); }));
            QCoreApplication::processEvents(); // the layout requests the shown card posts
            ASSERT_EQ(card->btnLater != nullptr, reminder);

            QWidget* view = splash->view();
            const auto frameIn = [view](const QWidget* w) {
                return QRect(w->mapTo(view, QPoint()), w->size());
            };
            const QRect cardFrame = frameIn(card->view());
            const QRect message = frameIn(card->lblMessage.data());
            const QRect proceed = frameIn(card->btnContinue.data());
            auto* name = view->findChild<platform::ui::Label*>("lblAppName");
            ASSERT_TRUE(name);
            const QRect nameFrame = frameIn(name);
            // The message has the room its lines need and no more: the button follows its last line.
            expectLabelReadable(card->lblMessage.data());
            EXPECT_LE(card->lblMessage->height(),
                      card->lblMessage->sizeThatFits(message.width()).height() + 2);
            EXPECT_LE(proceed.top() - message.bottom(), 24);
            // The last button ends the card, inside its bottom margin.
            const QRect last = reminder ? frameIn(card->btnLater.data()) : proceed;
            EXPECT_GE(cardFrame.bottom(), last.bottom());
            EXPECT_LE(cardFrame.bottom() - last.bottom(), 20);
            // Clear of the status bar and of the name under it, inside the screen's sides.
            EXPECT_GE(cardFrame.top(), int(window->safeAreaInsets().top()) + 20);
            EXPECT_GE(nameFrame.top() - cardFrame.bottom(), 24)
                << "card ends at " << cardFrame.bottom() << ", name starts at " << nameFrame.top();
            EXPECT_GE(cardFrame.left(), 16);
            EXPECT_LE(cardFrame.right(), view->width() - 16);
            saveScreenshot(
                window.get(),
                QString("tracking-card-%1-%2.png").arg(device, reminder ? "reminder" : "first-time"));
        }
    }
}

// The splash takes the launch screen's place without a jump: the name and the tagline stay where they were,
// at both phone sizes.
TEST_F(SplashTest, TheSplashKeepsTheLaunchScreensArtworkInPlace) {
    for (const char* device : {"iphone-14", "iphone-se"}) {
        SCOPED_TRACE(device);
        window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named(device));
        window->makeKeyAndVisible();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const auto artwork = [this] {
            std::vector<std::pair<QString, QRect>> placed;
            QWidget* root = window->rootViewController()->view();
            for (const char* name : {"lblAppName", "lblTagline"}) {
                auto* label = root->findChild<platform::ui::Label*>(name);
                EXPECT_TRUE(label) << name;
                if (label)
                    placed.emplace_back(label->text(),
                                        QRect(label->mapTo(window.get(), QPoint()), label->size()));
            }
            return placed;
        };
        window->setRootViewController(std::make_unique<QRVLaunchScreenViewController>());
        QCoreApplication::processEvents();
        const auto launch = artwork();
        ASSERT_TRUE(showSplash());
        QCoreApplication::processEvents();
        EXPECT_EQ(artwork(), launch);
        ASSERT_EQ(launch.size(), 2u);
        EXPECT_TRUE(window->rect().contains(launch.back().second)) << "the tagline is off the screen";
    }
}

// The launch sequence runs once the launch screen has been drawn (not before, and once), or, for a window
// that is not drawn, after the time given.
TEST_F(SplashTest, LaunchWorkWaitsForTheLaunchScreensFirstDrawing) {
    int runs = 0;
    auto launch = std::make_unique<QRVLaunchScreenViewController>();
    QRVStartupProbe::afterFirstPaint(
        launch->view(), [&] { ++runs; }, 0.25);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 0) << "ran before the launch screen was shown";
    window->setRootViewController(std::move(launch));
    ASSERT_TRUE(waitFor([&] { return runs == 1; }));
    clock.advance(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1) << "ran again when the time was up";

    QWidget hidden;
    QRVStartupProbe::afterFirstPaint(
        &hidden, [&] { ++runs; }, 0.25);
    clock.advance(0.249);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);
    clock.advance(0.001);
    EXPECT_TRUE(waitFor([&] { return runs == 2; }));
}

// The licence chosen before stays chosen (no picker again), and the learner is told once, over the first
// screen, that the settings were restored.
TEST_F(SplashAfterAStrayCommaTest, TheLastGoodSettingsAreUsedAndTheLearnerIsTold) {
    Splash* splash = showSplash();
    ASSERT_TRUE(splash);
    EXPECT_FALSE(platform::ui::Toast::current()); // nothing over the splash
    passTrackingCard(splash->attMessageVC(), true);
    runRouteDelay(splash);
    EXPECT_TRUE(qobject_cast<QRVTabBarViewController*>(window->rootViewController()));
    ASSERT_TRUE(waitFor([] { return platform::ui::Toast::current() != nullptr; }));
    platform::ui::Toast* toast = platform::ui::Toast::current();
    EXPECT_EQ(toast->title(), QRVSettingsNotice::kRestoredTitle);
    EXPECT_EQ(toast->subtitle(), QRVSettingsNotice::kRestoredMessage);
    saveScreenshot(window.get(), "settings-restored-toast.png");
    toast->close();
    ASSERT_TRUE(waitFor([] { return !platform::ui::Toast::current(); }));
    // Once: a later splash in the same session tells nothing more.
    Splash* again = showSplash();
    ASSERT_TRUE(again);
    clock.advance(Splash::kRouteDelay);
    ASSERT_TRUE(waitFor([&] { return window->rootViewController() != again; }));
    QTest::qWait(0);
    EXPECT_FALSE(platform::ui::Toast::current());

    // Its text has the room it needs on the small phone, in the dark look too.
    window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named("iphone-se"));
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    // So have those of a change not saved, whatever its cause.
    const std::pair<QString, QString> toasts[] = {
        {QRVSettingsNotice::kNotSavedTitle, QRVSettingsNotice::kNotSavedMessage},
        {QRVSettingsNotice::kNotSavedTitle, QRVSettingsNotice::kNotWritableMessage},
        {QRVSettingsNotice::kNotSavedTitle, QRVSettingsNotice::kNotSavedOtherMessage},
        {QRVSettingsNotice::kRestoredTitle, QRVSettingsNotice::kRestoredMessage},
    };
    for (const auto& [title, message] : toasts) {
        SCOPED_TRACE(message.toStdString());
        QKGUIManager::showToastText(title, message);
        ASSERT_TRUE(platform::ui::Toast::current());
        EXPECT_EQ(platform::ui::Toast::current()->subtitle(), message);
        for (QLabel* label : platform::ui::Toast::current()->findChildren<QLabel*>()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
        }
        EXPECT_LE(platform::ui::Toast::current()->geometry().right(), window->width());
    }
    saveScreenshot(window.get(), "settings-restored-toast-iphone-se-dark.png");
}

// A change refused before the first screen (the launch sets values) is told over the first screen, by its
// cause (here a folder on a disk that is read only, not a full one), and once a session: a later refusal
// tells nothing more.
TEST_F(SplashTest, AChangeThatCouldNotBeSavedIsToldOnce) {
    storeLicense(QRVLicenseType::otoB2);
    platform::safefile::setStepHook(
        [](platform::safefile::Step step) { return step == platform::safefile::Step::Create ? EROFS : 0; });
    platform::UserDefaults::standard().setValue("kQRVPracticePosition", 12);
    platform::safefile::setStepHook({});
    Splash* splash = showSplash();
    ASSERT_TRUE(splash);
    passTrackingCard(splash->attMessageVC(), true);
    runRouteDelay(splash);
    ASSERT_TRUE(waitFor([] { return platform::ui::Toast::current() != nullptr; }));
    EXPECT_EQ(platform::ui::Toast::current()->title(), QRVSettingsNotice::kNotSavedTitle);
    EXPECT_EQ(platform::ui::Toast::current()->subtitle(), QRVSettingsNotice::kNotWritableMessage);
    saveScreenshot(window.get(), "change-not-saved-toast.png");
    platform::ui::Toast::current()->close();
    ASSERT_TRUE(waitFor([] { return !platform::ui::Toast::current(); }));

    platform::safefile::setStepHook(
        [](platform::safefile::Step step) { return step == platform::safefile::Step::Sync ? EIO : 0; });
    platform::UserDefaults::standard().setValue("kQRVPracticePosition", 13);
    platform::safefile::setStepHook({});
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(platform::ui::Toast::current());
}
