// The platform's page of the app, where the two choices the platform keeps for it are changed: reached as a
// learner reaches it, through the tracking card's reminder at a start and through the last row of the Cài đặt
// screen. A choice changed there is kept where the platform keeps the answers to its prompts, and the app
// follows it when it comes back to the front, at the place the learner left.
#include "App/QRVAppDelegate.h"
#include "AppTestSupport.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Platform/Ads/TrackingAuthorization.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/SafeFile.h"
#include "Platform/Social/FacebookSettings.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/Switch.h"
#include "Platform/UI/TableView.h"
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>

namespace {

using platform::ui::Application;
using Tracking = platform::ads::TrackingAuthorization;

enum class Way { Reminder, SettingsRow };
enum class Choice { Notifications, Tracking };

struct Case {
    const char* name;
    Way way;
    Choice choice;
    bool turnOn;
    bool diskRefuses = false;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

const Case kCases[] = {
    {"ReminderTrackingOn", Way::Reminder, Choice::Tracking, true},
    {"ReminderNotificationsOn", Way::Reminder, Choice::Notifications, true},
    {"RowTrackingOff", Way::SettingsRow, Choice::Tracking, false},
    {"RowTrackingOn", Way::SettingsRow, Choice::Tracking, true},
    {"RowNotificationsOff", Way::SettingsRow, Choice::Notifications, false},
    {"RowNotificationsOnOnAFullDisk", Way::SettingsRow, Choice::Notifications, true, true},
};

class AppSettingsPageTest : public AppTest, public ::testing::WithParamInterface<Case> {
protected:
    void SetUp() override {
        AppTest::SetUp();
        previousState = Application::state();
        Application::changeState(Application::State::Active);
    }
    void TearDown() override {
        platform::safefile::setStepHook({});
        AppTest::TearDown();
        Application::changeState(previousState);
    }

    // What earlier sessions left: the platform's answers (notifications allowed and registered unless the
    // case turns them on; tracking denied for the reminder), a licence, and this start's number.
    void earlierSessions(const Case& c) {
        const bool notificationsAllowed = c.choice != Choice::Notifications || !c.turnOn;
        platform::cloud::CloudServices::resetShared();
        const QString folder = home.filePath("Library/CloudService");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile push(QDir(folder).filePath("push.json"));
        ASSERT_TRUE(push.open(QIODevice::WriteOnly));
        push.write(QJsonDocument(QJsonObject{{"authorizationStatus", notificationsAllowed ? "authorized" : "denied"},
                                             {"types", notificationsAllowed ? 7 : 0},
                                             {"deviceToken", QString(64, QChar('a'))},
                                             {"registered", true}})
                       .toJson());
        push.close();
        services = &platform::cloud::CloudServices::configure(withAppRules());

        const bool trackingAllowed = c.way != Way::Reminder && (c.choice != Choice::Tracking || !c.turnOn);
        bool answered = false;
        Tracking::requestAuthorization([&](auto) { answered = true; });
        QAbstractButton* answer = waitForButton(trackingAllowed ? "trackingAllowButton" : "trackingDenyButton");
        ASSERT_TRUE(answer);
        tap(answer);
        ASSERT_TRUE(waitFor([&] { return answered; }));

        storeLicense(QRVLicenseType::otoB2);
        // An even start from the fourth on may remind a learner who denied tracking; an odd one does not.
        QRVConfigurationManager::setSessionCounting(c.way == Way::Reminder ? 4 : 5);
    }

    // The start: the splash with its card, then the tab bar. Through the reminder the card's "TIẾP TỤC"
    // opens the page, which the tab bar comes under.
    void start(const Case& c) {
        auto screen = QRVStoryboard(QRVStoryboard::main)
                          .storyboard()
                          .instantiateViewController("QRVSplashScreenViewController");
        auto* splash = qobject_cast<QRVSplashScreenViewController*>(screen.get());
        ASSERT_TRUE(splash);
        window->setRootViewController(std::move(screen));
        if (c.way == Way::Reminder) {
            QKATTMessageViewController* card = splash->attMessageVC();
            ASSERT_TRUE(waitFor([&] { return card->btnLater && card->btnLater->isVisible(); }))
                << "no reminder";
            QTest::qWait(0);
            tap(card->btnContinue.data());
        }
        ASSERT_TRUE(waitFor([&] { return splash->isRouteTimerScheduled(); }));
        clock.advance(QRVSplashScreenViewController::kRouteDelay);
        ASSERT_TRUE(
            waitFor([&] { return qobject_cast<QRVTabBarViewController*>(window->rootViewController()); }));
    }

    // The Cài đặt screen over the tab bar, as the dashboard shows it, and its last row tapped.
    void tapTheSettingsRow() {
        auto settings = QKViewController::qk_instantiateFrom<QRVDriverLicenseSettingViewController>(
            QRVStoryboard(QRVStoryboard::setting));
        ASSERT_TRUE(settings);
        settings->setHidesBottomBarWhenPushed(true);
        QRVGUIManager::showViewController(std::move(settings),
                                          std::make_shared<QRVPresentingConfiguration>(
                                              QKCommonPresentingSource::modalView, top(), std::nullopt));
        auto* screen = waitForTop<QRVDriverLicenseSettingViewController>();
        ASSERT_TRUE(screen);
        platform::ui::TableView* table = screen->tableView();
        const platform::ui::IndexPath last{table->numberOfSections() - 1, 0};
        table->scrollToRow(last, platform::ui::TableView::ScrollPosition::Bottom, false);
        QCoreApplication::processEvents();
        auto* row = qobject_cast<QKClosureSmallItemTableViewCell*>(table->cellForRow(last));
        ASSERT_TRUE(row);
        ASSERT_EQ(row->lblTitle()->text(), "Thông báo và theo dõi");
        tap(row);
    }

    QWidget* page() const {
        for (QWidget* found : window->findChildren<QWidget*>("appSettingsPage"))
            if (found->isVisible())
                return found;
        return nullptr;
    }

    // The latest value the analytics hold for a user property.
    QString userProperty(const QString& name) const {
        const QList<QJsonObject> entries = analytics("userProperty", name);
        return entries.isEmpty() ? QString() : entries.last().value("value").toString();
    }

    Application::State previousState = Application::State::Inactive;
};

TEST_P(AppSettingsPageTest, AChoiceChangedThereIsKeptAndTheAppFollowsItWhenItComesBack) {
    const Case& c = GetParam();
    QRVAppDelegate app; // hears the platform's activations
    earlierSessions(c);
    start(c);
    if (c.way == Way::SettingsRow)
        tapTheSettingsRow();
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; })) << "no page";
    platform::ui::ViewController* learnerWasOn = top();
    EXPECT_EQ(Application::state(), Application::State::Background);

    const bool allowedAfter = c.diskRefuses ? !c.turnOn : c.turnOn;
    auto* choice = page()->findChild<platform::ui::Switch*>(c.choice == Choice::Tracking
                                                                ? "appSettingsTrackingSwitch"
                                                                : "appSettingsNotificationsSwitch");
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->isOn(), !c.turnOn) << "the page does not show the kept answer";
    if (c.diskRefuses)
        platform::safefile::setStepHook(
            [](platform::safefile::Step step) { return step == platform::safefile::Step::Create ? ENOSPC : 0; });
    tap(choice);
    platform::safefile::setStepHook({});
    EXPECT_EQ(choice->isOn(), allowedAfter);
    QWidget* notice = page()->findChild<QWidget*>("appSettingsNotice");
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->isVisible(), c.diskRefuses);

    QAbstractButton* back = waitForButton("appSettingsBackButton");
    ASSERT_TRUE(back);
    tap(back);
    ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
    // Where the learner was; on a full disk the app's own notice of a write not saved is over it first.
    if (c.diskRefuses && qobject_cast<platform::ui::AlertController*>(top())) {
        ASSERT_TRUE(button("OK"));
        tap(button("OK"));
        ASSERT_TRUE(waitFor([&] { return !qobject_cast<platform::ui::AlertController*>(top()); }));
    }
    EXPECT_EQ(top(), learnerWasOn);
    EXPECT_EQ(Application::state(), Application::State::Active);

    // Kept where the next start reads it.
    if (c.choice == Choice::Notifications) {
        const platform::cloud::PushService nextStart(QDir(cloud().folder()).filePath("push.json"));
        EXPECT_EQ(nextStart.notificationSettings().authorizationStatus,
                  allowedAfter ? platform::cloud::NotificationSettings::AuthorizationStatus::Authorized
                               : platform::cloud::NotificationSettings::AuthorizationStatus::Denied);
        EXPECT_EQ(cloud().push().notificationSettings().types, allowedAfter ? 7 : 0);
    } else {
        EXPECT_EQ(Tracking::status(), allowedAfter ? Tracking::Status::Authorized : Tracking::Status::Denied);
    }
    // What the app does now: the notification status it reports, the networks' tracking.
    const bool notificationsOn = c.choice == Choice::Notifications ? allowedAfter : true;
    EXPECT_EQ(userProperty("noti_status"), notificationsOn ? "YES" : "NO");
    const bool trackingOn = c.choice == Choice::Tracking ? allowedAfter : c.way != Way::Reminder;
    EXPECT_EQ(userProperty("att_auth_status"), trackingOn ? "authorized" : "denied");
    EXPECT_EQ(platform::social::FacebookSettings::shared().isAdvertiserTrackingEnabled(), trackingOn);
    EXPECT_EQ(platform::ads::AdsService::shared().isPartnerAdvertiserTrackingEnabled(), trackingOn);
}

INSTANTIATE_TEST_SUITE_P(BothChoicesBothWays, AppSettingsPageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
