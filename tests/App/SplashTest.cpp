// The splash: the tracking card, what its completion sets and starts, and where the window goes one second
// later.
#include "App/QRVStartupProbe.h"
#include "AppTestSupport.h"
#include "Common/QRVSettingsNotice.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Social/FacebookSettings.h"
#include "Platform/UI/AlertController.h"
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
#include <functional>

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

    platform::ui::AlertController* alertOnTop() const {
        return qobject_cast<platform::ui::AlertController*>(top());
    }

    // A write of the settings that the disk refuses, with that error, at making the new file.
    static void writeRefused(int error, const std::function<void()>& write) {
        platform::safefile::setStepHook(
            [error](platform::safefile::Step step) { return step == platform::safefile::Step::Create ? error : 0; });
        write();
        platform::safefile::setStepHook({});
    }

    // A change of the settings that the disk refuses.
    static void changeRefused(int error, const QVariant& value) {
        writeRefused(error, [&] { platform::UserDefaults::standard().setValue("kQRVPracticePosition", value); });
    }

    // The page a topic was left on, written by the app as the learning screen does, refused by the disk.
    static void ownWriteRefused(int error, qint64 page) {
        writeRefused(error, [&] { QRVDatabaseManager::shared().setPracticeLastState(QStringLiteral("topic"), page); });
    }

    // Goes through the splash to the first screen, over which nothing is told.
    void reachFirstScreen() {
        storeLicense(QRVLicenseType::otoB2);
        Splash* splash = showSplash();
        ASSERT_TRUE(splash);
        passTrackingCard(splash->attMessageVC(), true);
        runRouteDelay(splash);
        QTest::qWait(0);
        ASSERT_FALSE(alertOnTop()) << "told with nothing to tell";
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

// A start after a session in which the licence was chosen, whose settings file then met something; the copy
// beside it is as that session left it.
class SplashAfterTheSettingsFileMetSomethingTest : public SplashTest {
protected:
    void SetUp() override {
        const QString preferences = home.filePath("Library/Preferences");
        ASSERT_TRUE(QDir().mkpath(preferences));
        const QString file = QDir(preferences).filePath(platform::AppNames::current().preferencesFileName);
        {
            platform::UserDefaults lastSession(file);
            lastSession.setValue("kQRVLicenseIsLearning", qlonglong(QRVLicenseType(QRVLicenseType::otoB2).rawValue()));
        }
        meet(file);
        SplashTest::SetUp();
    }
    virtual void meet(const QString& file) = 0;

    // Through the splash to the first screen, and the notice over it.
    platform::ui::AlertController* noticeOverTheFirstScreen() {
        Splash* splash = showSplash();
        EXPECT_TRUE(splash);
        if (!splash)
            return nullptr;
        EXPECT_FALSE(alertOnTop()); // nothing over the splash
        passTrackingCard(splash->attMessageVC(), true);
        runRouteDelay(splash);
        EXPECT_TRUE(qobject_cast<QRVTabBarViewController*>(window->rootViewController()));
        return waitForTop<platform::ui::AlertController>();
    }
};

// A hand edit that left a stray comma.
class SplashAfterAStrayCommaTest : public SplashAfterTheSettingsFileMetSomethingTest {
protected:
    void meet(const QString& file) override {
        QFile edited(file);
        ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
        QByteArray bytes = edited.readAll();
        bytes.insert(bytes.lastIndexOf('}'), ",");
        edited.resize(0);
        edited.write(bytes);
    }
};

// The file deleted (or a start stopped while it put the copy back).
class SplashAfterTheSettingsFileWentMissingTest : public SplashAfterTheSettingsFileMetSomethingTest {
protected:
    void meet(const QString& file) override { ASSERT_TRUE(QFile::remove(file)); }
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

// The licence chosen before stays chosen (no picker again), and the learner is told once, in an alert over the
// first screen, that the settings were restored from the copy because the file was damaged.
TEST_F(SplashAfterAStrayCommaTest, TheLastGoodSettingsAreUsedAndTheLearnerIsTold) {
    platform::ui::AlertController* notice = noticeOverTheFirstScreen();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->alertTitle(), QRVSettingsNotice::kRestoredTitle);
    EXPECT_EQ(notice->message(), QRVSettingsNotice::kRestoredMessage);
    ASSERT_EQ(notice->actions().size(), 1u);
    EXPECT_EQ(notice->actions().front().title, QStringLiteral("OK"));
    EXPECT_FALSE(platform::ui::Toast::current());
    saveScreenshot(window.get(), "settings-restored-alert.png");
    ASSERT_TRUE(button("OK"));
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return !alertOnTop(); }));
    // Once: a later splash in the same session tells nothing more.
    Splash* again = showSplash();
    ASSERT_TRUE(again);
    clock.advance(Splash::kRouteDelay);
    ASSERT_TRUE(waitFor([&] { return window->rootViewController() != again; }));
    QTest::qWait(0);
    EXPECT_FALSE(alertOnTop());

    // Every notice of the settings has the room it needs on the small phone, in the dark look too.
    using Refusal = platform::safefile::Refusal;
    using Moment = QRVSettingsNotice::Moment;
    window = std::make_unique<platform::ui::Window>(*platform::ui::DeviceProfile::named("iphone-se"));
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    window->setRootViewController(std::make_unique<platform::ui::ViewController>());
    window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    std::vector<std::pair<QString, QString>> notices = {
        {QRVSettingsNotice::kRestoredTitle, QRVSettingsNotice::kRestoredMessage},
        {QRVSettingsNotice::kRestoredTitle, QRVSettingsNotice::kRestoredMissingMessage},
        {QRVSettingsNotice::kLostTitle, QRVSettingsNotice::kLostMessage},
        {QRVSettingsNotice::kLostTitle, QRVSettingsNotice::kLostMissingMessage},
    };
    for (const Refusal refusal : {Refusal::DiskFull, Refusal::FolderNotWritable, Refusal::Other})
        for (const Moment moment : {Moment::OwnWrite, Moment::FirstChange, Moment::LaterChange})
            notices.emplace_back(QRVSettingsNotice::kNotSavedTitle, QRVSettingsNotice::notSavedMessage(refusal, moment));
    for (const auto& [title, message] : notices) {
        SCOPED_TRACE(message.toStdString());
        window->rootViewController()->present(QKGUIManager::alert(title, message, {QStringLiteral("OK")}, {}),
                                              false);
        platform::ui::AlertController* shown = alertOnTop();
        ASSERT_TRUE(shown);
        ASSERT_TRUE(waitFor([&] { return shown->view()->isVisible(); }));
        for (QLabel* label : shown->view()->findChildren<QLabel*>()) {
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << label->text().toStdString();
            EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
            EXPECT_TRUE(window->rect().contains(QRect(label->mapTo(window.get(), QPoint()), label->size())))
                << label->text().toStdString();
        }
        if (message == QRVSettingsNotice::notSavedMessage(Refusal::FolderNotWritable, Moment::OwnWrite))
            saveScreenshot(window.get(), "settings-not-written-at-start-iphone-se-dark.png");
        shown->dismiss(false);
        ASSERT_TRUE(waitFor([&] { return !alertOnTop(); }));
    }
}

// A settings file that went missing beside its copy is told as missing, not as damaged, and that the last
// change may not be in the copy the settings came back from.
TEST_F(SplashAfterTheSettingsFileWentMissingTest, TheLearnerIsToldTheFileWasMissing) {
    platform::ui::AlertController* notice = noticeOverTheFirstScreen();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->alertTitle(), QRVSettingsNotice::kRestoredTitle);
    EXPECT_EQ(notice->message(), QRVSettingsNotice::kRestoredMissingMessage);
    EXPECT_FALSE(notice->message()->contains(QStringLiteral("bị hỏng")));
    EXPECT_TRUE(notice->message()->contains(QStringLiteral("Thay đổi cuối cùng")));
    EXPECT_EQ(platform::UserDefaults::standard().value("kQRVLicenseIsLearning").toLongLong(),
              QRVLicenseType(QRVLicenseType::otoB2).rawValue());
}

// Settings that could not be written before the first screen (the launch sets values: nothing the learner
// changed) are told over it, in an alert with OK rather than a toast that goes before it is read, as
// settings not written, by their cause (a folder on a disk that is read only, not a full one), and that
// changes are not kept until the folder can be written.
TEST_F(SplashTest, SettingsNotWrittenBeforeTheFirstScreenAreToldAsSuch) {
    using Refusal = platform::safefile::Refusal;
    using Moment = QRVSettingsNotice::Moment;
    storeLicense(QRVLicenseType::otoB2);
    changeRefused(EROFS, 12);
    Splash* splash = showSplash();
    ASSERT_TRUE(splash);
    passTrackingCard(splash->attMessageVC(), true);
    runRouteDelay(splash);
    platform::ui::AlertController* notice = waitForTop<platform::ui::AlertController>();
    ASSERT_TRUE(notice);
    EXPECT_FALSE(platform::ui::Toast::current());
    EXPECT_EQ(notice->alertTitle(), QRVSettingsNotice::kNotSavedTitle);
    EXPECT_EQ(notice->message(), QRVSettingsNotice::notSavedMessage(Refusal::FolderNotWritable, Moment::OwnWrite));
    EXPECT_FALSE(notice->message()->contains(QStringLiteral("thay đổi vừa rồi")));
    EXPECT_TRUE(notice->message()->contains(QStringLiteral("không ghi được cài đặt")));
    EXPECT_TRUE(notice->message()->contains(QStringLiteral("cho đến khi ghi được vào thư mục")));
    ASSERT_EQ(notice->actions().size(), 1u);
    saveScreenshot(window.get(), "settings-not-written-at-start.png");
    // The clock of a toast runs out; the alert stays until the learner closes it.
    clock.advance(10);
    QTest::qWait(0);
    EXPECT_EQ(alertOnTop(), notice);
}

// The first change of a session that cannot be saved is told, saying that changes are not kept until there
// is room; further ones while that notice is up add nothing, and one after the learner closed it is told
// again (a "Sáng" chosen on a full disk is not lost without a word).
TEST_F(SplashTest, AChangeNotSavedIsToldAgainOnceTheNoticeIsClosed) {
    using Refusal = platform::safefile::Refusal;
    using Moment = QRVSettingsNotice::Moment;
    ASSERT_NO_FATAL_FAILURE(reachFirstScreen());

    changeRefused(ENOSPC, 13);
    platform::ui::AlertController* first = waitForTop<platform::ui::AlertController>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->message(), QRVSettingsNotice::notSavedMessage(Refusal::DiskFull, Moment::FirstChange));
    EXPECT_TRUE(first->message()->contains(QStringLiteral("cho đến khi máy có thêm chỗ trống")));
    changeRefused(ENOSPC, 14);
    changeRefused(EIO, 15);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(top(), first) << "told again while the notice is up";

    ASSERT_TRUE(button("OK"));
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return !alertOnTop(); }));
    changeRefused(ENOSPC, 16);
    platform::ui::AlertController* again = waitForTop<platform::ui::AlertController>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->message(), QRVSettingsNotice::notSavedMessage(Refusal::DiskFull, Moment::LaterChange));
    EXPECT_TRUE(again->message()->contains(QStringLiteral("thay đổi vừa rồi chưa được lưu")));
    saveScreenshot(window.get(), "change-not-saved-again.png");
}

// A write the app makes by itself on a full disk (the page a topic was left on) is told as settings not
// written, never as a change the learner made, and once: later ones add nothing, a change of the learner's
// is still told.
TEST_F(SplashTest, TheAppsOwnWriteIsToldAsSettingsNotWritten) {
    using Refusal = platform::safefile::Refusal;
    using Moment = QRVSettingsNotice::Moment;
    ASSERT_NO_FATAL_FAILURE(reachFirstScreen());

    ownWriteRefused(ENOSPC, 3);
    platform::ui::AlertController* notice = waitForTop<platform::ui::AlertController>();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->message(), QRVSettingsNotice::notSavedMessage(Refusal::DiskFull, Moment::OwnWrite));
    EXPECT_FALSE(notice->message()->contains(QStringLiteral("thay đổi vừa rồi")));
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return !alertOnTop(); }));

    ownWriteRefused(ENOSPC, 4);
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_FALSE(alertOnTop()) << "told again for the app's own write";
    changeRefused(ENOSPC, 17);
    platform::ui::AlertController* change = waitForTop<platform::ui::AlertController>();
    ASSERT_TRUE(change);
    EXPECT_EQ(change->message(), QRVSettingsNotice::notSavedMessage(Refusal::DiskFull, Moment::LaterChange));
}
