/*
 * Tests QRVAppDelegate's launch sequence, its response to activation, its URL handling and its
 * launch screen, mostly by checking what each step leaves in shared managers, files and logs.
 * Before each launch, StoredSettings writes earlier launches' settings through the database
 * manager, and writePushState writes the push service's saved state into the home. JournalDelegate
 * records the order in which the overridden launch steps start. The fixture resets the shared
 * cloud services, the notification manager and the feedback attributes around every test. Tests
 * that loop over cases repeat those resets, or make a new TestHome, before each launch.
 */
#include "App/MessageBoxAnswer.h"
#include "App/QRVAppDelegate.h"
#include "Common/QRVColor.h"
#include "Data/QRVAppNames.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/AccessRules.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/CrashReporter.h"
#include "Platform/Cloud/MessagingClient.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Social/FacebookAppDelegate.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AudioSession.h"
#include "Platform/UI/Device.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/ViewController.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Foundation/QKFileManager.h"
#include "Scenes/Splash/QRVLaunchScreenViewController.h"
#include "ServiceRules/QRVServiceRules.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

namespace {

namespace cloud = platform::cloud;
using platform::ui::Application;
using platform::ui::InterfaceStyle;
using Type = QRVConfiguration::ConfigurationType;

// Runs Qt's event loop until the condition holds or the timeout passes, and returns false on
// timeout. Callers wrap it in ASSERT or EXPECT, so a step that never happens fails the test
// instead of hanging it.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

// What a person's earlier launches left in the settings store. Written through the database manager so that
// its settings cache, which outlives a test's home, holds this test's values.
struct StoredSettings {
    // Zero stands for a person who has never launched the app; the launch adds one, so 0 becomes 1
    // in LaunchLeavesEachStepsEffect.
    qint64 sessionCounting = 0;
    // An empty optional is written as an empty QVariant; the push test shows such a store counts
    // as no licence chosen.
    std::optional<QRVLicenseType> license;
    // The raw stored style. StoredStyleIsOnTheWindowBeforeTheFirstScreen maps 0, 1 and 2 to
    // Unspecified, Light and Dark, and the out-of-range 7 to Unspecified.
    qint64 interfaceStyle = 0;

    // All three values are written every time, so values a previous test left in the cache are
    // replaced, not kept.
    void write() const {
        auto& databases = QRVDatabaseManager::shared();
        databases.setConfiguration(QRVConfiguration(sessionCounting, Type::sessionCounting));
        databases.setConfiguration(QRVConfiguration(
            license ? QVariant(qint64(license->rawValue())) : QVariant(), Type::licenseIsLearning));
        databases.setConfiguration(QRVConfiguration(interfaceStyle, Type::settingUserInterfaceStyle));
    }
};

// The push service's remembered state: what the person allowed and whether the app registered.
void writePushState(const QString& home, bool authorized, int kinds, bool registered) {
    // The same Library/CloudService/push.json path that AppSettingsPageTest reads back through the
    // push service.
    const QString folder = QDir(home).filePath("Library/CloudService");
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath("push.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // With authorized set and kinds 0, activation still reports noti_status NO. The 64-character
    // token is what GrantedPushRegistersAndTheTokenReachesTheManager expects the manager to
    // receive.
    const QJsonObject state{{"authorizationStatus", authorized ? "authorized" : "denied"},
                            {"types", kinds},
                            {"deviceToken", QString(64, QChar('a'))},
                            {"registered", registered}};
    file.write(QJsonDocument(state).toJson());
}

// A delegate that notes each launch step as it starts, with what the step finds.
class JournalDelegate : public QRVAppDelegate {
public:
    // One entry per step in call order; some entries carry a value the step saw when it started.
    QStringList journal;

protected:
    // Each override records first and then calls the base step, so the journal shows start order
    // and the launch otherwise behaves as the plain delegate's.
    void logHomeDirectory() override {
        journal.append("logHomeDirectory");
        QRVAppDelegate::logHomeDirectory();
    }
    void configureCloudServices() override {
        journal.append("configureCloudServices");
        QRVAppDelegate::configureCloudServices();
    }
    void disableScreenshotFeedback() override {
        journal.append("disableScreenshotFeedback");
        QRVAppDelegate::disableScreenshotFeedback();
    }
    void attachLicenseToFeedback() override {
        journal.append("attachLicenseToFeedback");
        QRVAppDelegate::attachLicenseToFeedback();
    }
    void countSession() override {
        journal.append("countSession");
        QRVAppDelegate::countSession();
    }
    void styleNavigationBarItems() override {
        journal.append("styleNavigationBarItems");
        QRVAppDelegate::styleNavigationBarItems();
    }
    void registerForPushNotificationsWhenDue() override {
        // The push rule reads the counter of this launch.
        journal.append(QString("registerForPushNotificationsWhenDue session=%1")
                           .arg(QRVConfigurationManager::sessionCounting()));
        QRVAppDelegate::registerForPushNotificationsWhenDue();
    }
    void setNotificationDefaults() override {
        journal.append("setNotificationDefaults");
        QRVAppDelegate::setNotificationDefaults();
    }
    bool setUpDatabases() override {
        // Compaction is decided by the counter of this launch.
        journal.append(QString("setUpDatabases session=%1").arg(QRVConfigurationManager::sessionCounting()));
        // The base result is passed on: false stops the launch, and in the content-file test this
        // entry is the last one in the journal.
        return QRVAppDelegate::setUpDatabases();
    }
    void applyInterfaceStyle() override {
        // The bool goes to arg as an integer, so databasesOpen=1 means the question database was
        // already open when styling began.
        journal.append(QString("applyInterfaceStyle databasesOpen=%1")
                           .arg(QRVDatabaseManager::shared()._realmQuestion600 != nullptr));
        QRVAppDelegate::applyInterfaceStyle();
    }
    void launchSocialLogin(const QVariantMap& launchOptions) override {
        journal.append("launchSocialLogin");
        QRVAppDelegate::launchSocialLogin(launchOptions);
    }
    void configureAudioSession() override {
        journal.append("configureAudioSession");
        QRVAppDelegate::configureAudioSession();
    }
};

// Each test is a fresh launch: its own home, no cloud services or notification manager yet, the feedback
// attributes of a fresh process.
class AppDelegateTest : public ::testing::Test {
protected:
    // Animations stay off for the whole test and are turned back on in TearDown.
    void SetUp() override {
        platform::ui::Animation::setEnabled(false);
        cloud::CloudServices::resetShared();
        QRVNotificationManager::resetShared();
        QKUserFeedbackManagerV2::extraAttributes.reset();
        // Saved so that tests which move the application between states leave it as they found it.
        previousState = Application::state();
    }
    void TearDown() override {
        // The reset singletons drop what the launch created, and the pending deleteLater deletions
        // run now, before the next test builds its own objects.
        Application::changeState(previousState);
        QRVNotificationManager::resetShared();
        cloud::CloudServices::resetShared();
        QKUserFeedbackManagerV2::extraAttributes.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform::ui::Animation::setEnabled(true);
    }

    // Dereferences without a check, so it is called only after a launch has configured the
    // services; LaunchLeavesEachStepsEffect asserts the pointer first.
    static cloud::CloudServices& services() { return *cloud::CloudServices::shared(); }

    // The user properties and identifiers the analytics file holds, latest value per name.
    static QJsonObject analyticsState() {
        QJsonObject state;
        // Entries are read in file order, so a later entry with the same name replaces an earlier
        // one. For example, noti_status logged as NO and then YES ends as YES. Entry types other
        // than userID and userProperty are ignored.
        for (const QJsonObject& entry : cloud::Analytics::readEntries(services().analytics().filePath())) {
            if (entry.value("type") == "userID")
                state.insert("userID", entry.value("value"));
            else if (entry.value("type") == "userProperty")
                state.insert(entry.value("name").toString(), entry.value("value"));
        }
        return state;
    }

    // This test's home; tests read its path and log lines.
    TestHome home;
    // Overwritten in SetUp; the default only matters if SetUp never runs.
    Application::State previousState = Application::State::Inactive;
};

TEST_F(AppDelegateTest, LaunchRunsItsStepsInOrder) {
    // Four earlier launches and a chosen licence, so the counter reads 5 during the later steps.
    StoredSettings{4, QRVLicenseType::otoB2, 0}.write();
    JournalDelegate delegate;
    // Without a window the style step is skipped, so this test gives it one to get an
    // applyInterfaceStyle entry.
    delegate.window = std::make_unique<platform::ui::Window>();

    ASSERT_TRUE(delegate.didFinishLaunching({}));

    EXPECT_EQ(delegate.journal, QStringList({
                                    "logHomeDirectory",
                                    "configureCloudServices",
                                    "disableScreenshotFeedback",
                                    "attachLicenseToFeedback",
                                    "countSession",
                                    "styleNavigationBarItems",
                                    "registerForPushNotificationsWhenDue session=5",
                                    "setNotificationDefaults",
                                    "setUpDatabases session=5",
                                    "applyInterfaceStyle databasesOpen=1",
                                    "launchSocialLogin",
                                    "configureAudioSession",
                                }));
}

TEST_F(AppDelegateTest, LaunchLeavesEachStepsEffect) {
    StoredSettings{0, std::nullopt, 0}.write();
    QRVAppDelegate delegate; // no window: the style step is skipped, nothing else

    ASSERT_TRUE(delegate.didFinishLaunching({}));

    ASSERT_FALSE(home.logLines().isEmpty());
    // The log's first line is exactly the home directory path, with no prefix.
    EXPECT_EQ(home.logLines().first(), QKFileManager::homeDirectory()); // the path is the whole line
    ASSERT_NE(cloud::CloudServices::shared(), nullptr);
    // The team's rules are handed to the service, with the app's administrators.
    const auto* rules = dynamic_cast<const QRVServiceRules*>(&services().rules());
    ASSERT_NE(rules, nullptr);
    // The rules object must be QRVServiceRules, and it carries the same administrator list the app
    // defines.
    EXPECT_EQ(rules->administratorIDs(), QRVAdminUserIDs::list());
    // The crash reporter's session start carries the bundle's version.
    const auto reports = cloud::CrashReporter::readEntries(services().crashReports().filePath());
    ASSERT_FALSE(reports.empty());
    // Checks the first crash-report entry; the next line keeps two empty versions from passing the
    // comparison.
    EXPECT_EQ(reports.front().value("appVersion").toString(), QKUserFeedbackManagerV2::appVersion());
    EXPECT_FALSE(QKUserFeedbackManagerV2::appVersion().isEmpty());

    // The stored 0 plus this launch gives 1.
    EXPECT_EQ(QRVConfigurationManager::sessionCounting(), 1);
    EXPECT_EQ(platform::ui::NavigationBar::sharedAppearance().tintColor,
              std::optional<platform::ui::Color>(QRVColor::appBlue()));
    // Both values come from the setNotificationDefaults step.
    EXPECT_EQ(QRVNotificationManager::shared()._kQKNotificationAppTitleDefault, "Tarvela");
    EXPECT_EQ(QRVNotificationManager::shared()._kQKNotificationIconNameDefault, "appIcon_noti");

    auto& databases = QRVDatabaseManager::shared();
    // Every content database handle must be open after a successful launch, not only the question
    // database the journal checks.
    EXPECT_TRUE(databases._realmQuestion600 && databases._realmExam600 &&
                databases._realmLicensePracticeHistory600 && databases.realmSign &&
                databases.realmQuestionSign && databases.realmTip && databases.realmTipTheory &&
                databases.realmLaw && databases.realmAdminDivision);
    EXPECT_TRUE(QFile::exists(QRVDatabaseManager::userHistoryDatabasePath()));
    EXPECT_TRUE(QDir(QDir(QKFileManager::libraryDirectory()).filePath("AppDatabase_v2")).exists());

    // The social SDK has started and the audio session is set to playback that mixes with other
    // audio.
    EXPECT_TRUE(platform::social::FacebookAppDelegate::shared().isStarted());
    const auto audio = platform::ui::AudioSession::setting();
    EXPECT_EQ(audio.category, platform::ui::AudioSession::Category::Playback);
    EXPECT_EQ(audio.mode, platform::ui::AudioSession::Mode::MoviePlayback);
    EXPECT_TRUE(audio.mixesWithOthers);
}

TEST_F(AppDelegateTest, PushIsAskedForFromTheSecondLaunchOnceALicenceIsChosen) {
    struct Case {
        const char* name;
        qint64 sessionsBefore;
        std::optional<QRVLicenseType> license;
        bool asksForPush;
        std::optional<QVariantMap> feedbackAttributes;
    };
    const QVariantMap earlier{{"licenseType", "earlier"}};
    // The licence name replaces the earlier feedback attributes only when a licence is stored.
    // Push is asked for only when at least one earlier launch exists and a licence is stored. For
    // example, 1 earlier launch with motoA1 gives counter 2, asks for push, and sets licenseType
    // "A1".
    const Case cases[] = {
        {"first launch ever, licence stored", 0, QRVLicenseType::otoB2, false,
         QVariantMap{{"licenseType", "B2"}}},
        {"first launch ever, no licence", 0, std::nullopt, false, earlier},
        {"second launch, licence picker left unfinished", 1, std::nullopt, false, earlier},
        {"second launch, licence chosen", 1, QRVLicenseType::motoA1, true,
         QVariantMap{{"licenseType", "A1"}}},
        {"tenth launch, licence chosen", 9, QRVLicenseType::otoF, true, QVariantMap{{"licenseType", "F"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is its own fresh launch. The attributes are seeded with earlier so the test
        // can see whether the licence step replaced them.
        TestHome caseHome;
        cloud::CloudServices::resetShared();
        QRVNotificationManager::resetShared();
        QKUserFeedbackManagerV2::extraAttributes = earlier;
        StoredSettings{c.sessionsBefore, c.license, 0}.write();

        QRVAppDelegate delegate;
        ASSERT_TRUE(delegate.didFinishLaunching({}));

        EXPECT_EQ(QRVConfigurationManager::sessionCounting(), c.sessionsBefore + 1);
        // Asking makes the manager the notification centre's delegate before the prompt shows.
        EXPECT_EQ(services().push().delegate() == &QRVNotificationManager::shared(), c.asksForPush);
        EXPECT_EQ(QKUserFeedbackManagerV2::extraAttributes, c.feedbackAttributes);
    }
}

// Whatever the settings file holds, the launch count neither overflows nor goes below 0.
TEST_F(AppDelegateTest, TheLaunchCountStaysWithinItsRange) {
    constexpr qint64 largest = std::numeric_limits<qint64>::max();
    const struct {
        const char* name;
        qint64 stored, afterLaunch;
    } cases[] = {{"largest value", largest, largest}, {"negative", -4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome caseHome;
        cloud::CloudServices::resetShared();
        QRVNotificationManager::resetShared();
        StoredSettings{c.stored, std::nullopt, 0}.write();
        QRVAppDelegate delegate;
        ASSERT_TRUE(delegate.didFinishLaunching({}));
        EXPECT_EQ(QRVConfigurationManager::sessionCounting(), c.afterLaunch);
    }
}

TEST_F(AppDelegateTest, GrantedPushRegistersAndTheTokenReachesTheManager) {
    // Allowed with kinds 7 but not yet registered. One earlier launch plus a licence makes this
    // launch ask for push, so registration follows.
    writePushState(home.path(), true, 7, false);
    StoredSettings{1, QRVLicenseType::otoB2, 0}.write();
    QRVAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching({}));

    // The push service answers the delegate, which hands the device token to the manager.
    ASSERT_TRUE(waitFor([] { return QRVNotificationManager::shared().currentAPNSToken().has_value(); }));
    // 64 is the length of the token that writePushState stored.
    EXPECT_EQ(QRVNotificationManager::shared().currentAPNSToken()->size(), 64);

    // A delivered notification reaches the manager through the delegate.
    services().push().deliver({{"aps", QVariantMap{{"alert", "Xin chào"}}}});
    // The message count is reached asynchronously, so the test waits for it to become 1.
    EXPECT_TRUE(waitFor([] { return services().messaging().receivedMessageCount() == 1; }));
}

// From the launch screen on, before the launch sequence has run.
TEST_F(AppDelegateTest, StoredStyleIsOnTheWindowBeforeTheFirstScreen) {
    struct Case {
        qint64 stored;
        InterfaceStyle expected;
    };
    // 7 lies outside the known styles and falls back to Unspecified.
    const Case cases[] = {
        {0, InterfaceStyle::Unspecified},
        {1, InterfaceStyle::Light},
        {2, InterfaceStyle::Dark},
        {7, InterfaceStyle::Unspecified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StoredSettings{0, std::nullopt, c.stored}.write();
        QRVAppDelegate delegate;
        delegate.window = std::make_unique<platform::ui::Window>();
        // The launch screen is shown before didFinishLaunching, and its style must already match
        // the stored value.
        QWidget* launchView = delegate.showLaunchScreen();
        ASSERT_TRUE(launchView);
        EXPECT_TRUE(qobject_cast<QRVLaunchScreenViewController*>(delegate.window->rootViewController()));
        EXPECT_EQ(delegate.window->overrideInterfaceStyle(), c.expected);

        ASSERT_TRUE(delegate.didFinishLaunching({}));
        // The launch keeps the launch screen's view as root, and the stored style is still applied
        // afterwards.
        EXPECT_EQ(delegate.window->rootViewController()->view(), launchView);
        EXPECT_EQ(delegate.window->overrideInterfaceStyle(), c.expected);
        // All cases share one home, so the services the launch configured are reset before the
        // next case launches.
        cloud::CloudServices::resetShared();
    }
}

// A content file that is missing, or that is there but damaged (three flipped bytes), stops the launch with
// one message naming the file and the bundle folder.
TEST_F(AppDelegateTest, MissingOrDamagedContentFileStopsTheLaunchWithAMessage) {
    struct Case {
        const char* name;
        const char* file;
        bool damaged;
        QStringList missing;
        const char* says;
    };
    const Case cases[] = {
        {"missing", "QRVSign.realm", false, {"QRVSign.realm"}, "lacks"},
        {"damaged", "QRVQuestion600.realm", true, {}, "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset the databases opened by an earlier launch would stay open and the
        // broken bundle would never be read.
        QRVDatabaseManager::shared().resetForTesting();
        // A bundle folder with the shipped files, but for the case's file.
        QTemporaryDir bundle;
        const QDir shipped(platform::folders::bundle());
        for (const QString& name : shipped.entryList(QDir::Files)) {
            if (name != c.file) {
                // The unchanged files are symbolic links to the shipped ones; the QTemporaryDir
                // removes the links at the end of the iteration.
                ASSERT_TRUE(QFile::link(shipped.filePath(name), QDir(bundle.path()).filePath(name)));
            }
        }
        // The damaged file is a real copy, because writing through a link would change the shipped
        // file itself.
        if (c.damaged) {
            const QString copy = QDir(bundle.path()).filePath(c.file);
            ASSERT_TRUE(QFile::copy(shipped.filePath(c.file), copy));
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            const qint64 size = f.size();
            // For a 900-byte file this writes at 300, 450 and 600. XOR with a nonzero mask always
            // changes the byte.
            for (const qint64 at : {size / 3, size / 2, 2 * size / 3}) {
                f.seek(at);
                // peek does not move the position, so the write replaces the byte at the offset
                // just sought.
                const char byte = f.peek(1).at(0);
                f.write(QByteArray(1, char(byte ^ 0x5a)));
            }
        }
        // Points the app at the temporary bundle; it is unset again before the assertions so later
        // tests use the shipped one.
        qputenv("TARVELA_BUNDLE", bundle.path().toUtf8());
        StoredSettings{0, std::nullopt, 0}.write();
        // Counted now so that only the lines written by this launch are searched.
        const int linesBefore = int(home.logLines().size());

        JournalDelegate delegate;
        const bool launched = delegate.didFinishLaunching({});
        // Read while the variable still points at the temporary bundle; after the loop the same
        // call checks the shipped bundle.
        const QStringList missing = QRVAppDelegate::missingContentFiles();
        qunsetenv("TARVELA_BUNDLE");

        EXPECT_FALSE(launched);
        // The damaged case expects an empty list, because its file is present but unreadable.
        EXPECT_EQ(missing, c.missing);
        EXPECT_EQ(delegate.journal.last(), "setUpDatabases session=1"); // nothing after it ran
        const QStringList stopLines = home.logLines().mid(linesBefore).filter("cannot start");
        // Exactly one stop line per launch, even though several checks could fail.
        ASSERT_EQ(stopLines.size(), 1);
        EXPECT_TRUE(stopLines.first().contains(c.file)) << stopLines.first().toStdString();
        EXPECT_TRUE(stopLines.first().contains(c.says)) << stopLines.first().toStdString();
        EXPECT_TRUE(stopLines.first().contains(QDir::toNativeSeparators(bundle.path())));

        // A person who started the app without a terminal is told in a message box, that waits until it is
        // closed, to reinstall the app, with the folder and the file below for whoever helps them; the
        // developer's advice stays in the log.
        const QString message = delegate.launchStopMessage();
        EXPECT_TRUE(message.startsWith("Một số tệp của ứng dụng bị thiếu hoặc bị hỏng"))
            << message.toStdString();
        EXPECT_TRUE(message.contains("cài đặt lại")) << message.toStdString();
        EXPECT_TRUE(message.contains(QDir::toNativeSeparators(bundle.path()))) << message.toStdString();
        EXPECT_TRUE(message.contains(c.file)) << message.toStdString();
        EXPECT_FALSE(message.contains("TARVELA_BUNDLE")) << message.toStdString();
        QString shown;
        // The callback receives the box the delegate shows and records its informative text for
        // comparison with the message.
        MessageBoxAnswer answer([&](QMessageBox* box) { shown = box->informativeText(); });
        delegate.showLaunchStop();
        EXPECT_EQ(shown, message);
        cloud::CloudServices::resetShared();
    }

    EXPECT_TRUE(QRVAppDelegate::missingContentFiles().isEmpty()); // the shipped bundle has them all
}

// MARK: - Activation

TEST_F(AppDelegateTest, ActivationSetsIdentityNotificationStatusAndLicence) {
    // noti_status is YES only when the push state is authorized, has a nonzero kinds value and is
    // registered. license_type is the stored licence's short name, or absent when no licence is
    // stored.
    struct Case {
        const char* name;
        std::optional<QRVLicenseType> license;
        bool authorized;
        int kinds;
        bool registered;
        QJsonValue notiStatus;
        QJsonValue licenseType;
    };
    const Case cases[] = {
        {"allowed and registered", QRVLicenseType::otoE, true, 7, true, "YES", "E"},
        {"allowed with no kind of alert", QRVLicenseType::motoA1, true, 0, true, "NO", "A1"},
        {"not registered", std::nullopt, true, 7, false, "NO", QJsonValue::Undefined},
        {"denied in the system settings", std::nullopt, false, 0, true, "NO", QJsonValue::Undefined},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome caseHome;
        cloud::CloudServices::resetShared();
        writePushState(caseHome.path(), c.authorized, c.kinds, c.registered);
        StoredSettings{0, c.license, 0}.write();
        QRVAppDelegate delegate;
        ASSERT_TRUE(delegate.didFinishLaunching({}));
        // Set to 3 so the final check shows that activation cleared the badge.
        services().push().setApplicationIconBadgeNumber(3);

        // The platform's state change reaches the delegate.
        Application::changeState(Application::State::Inactive);
        Application::changeState(Application::State::Active);

        const QJsonObject state = analyticsState();
        // The analytics user ID is the device's vendor identifier, and it must not be empty.
        EXPECT_EQ(state.value("userID").toString(), platform::ui::Device::identifierForVendor());
        EXPECT_FALSE(state.value("userID").toString().isEmpty());
        EXPECT_EQ(state.value("noti_status"), c.notiStatus);
        EXPECT_EQ(state.value("license_type"), c.licenseType);
        EXPECT_EQ(services().push().applicationIconBadgeNumber(), 0);
    }
}

TEST_F(AppDelegateTest, ActivationOffersTheAppOpenAdOverTheTopMostScreen) {
    StoredSettings{0, std::nullopt, 0}.write();
    QRVAppDelegate delegate;
    delegate.window = std::make_unique<platform::ui::Window>();
    ASSERT_TRUE(delegate.didFinishLaunching({}));
    delegate.window->setRootViewController(std::make_unique<platform::ui::ViewController>());
    delegate.window->makeKeyAndVisible();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(delegate.window.get()));

    // A loaded app-open ad and no interval left to wait.
    QKAdManager::resetShared();
    auto& ads = QKAdManager::shared();
    platform::ads::AdsService::shared().setLoadDelayMilliseconds(0);
    bool started = false;
    ads.startAdService(std::nullopt, std::nullopt, {}, [&] { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    ads.loadAppOpenAd(platform::ads::AdsService::testAdUnitID(platform::ads::AdsService::Format::AppOpen));
    ASSERT_TRUE(waitFor([&] { return ads._appOpenAd != nullptr; }));
    // Setting the minimum interval to 0 and clearing the last serve date removes both waits that
    // could hold back the ad. The old interval is restored before the check.
    const double previousInterval = QKAdManager::appOpenAdMinInterval;
    QKAdManager::appOpenAdMinInterval = 0;
    ads.lastDateServeAppOpenAd.reset();

    // Called directly instead of through a platform state change.
    delegate.applicationDidBecomeActive();
    // The result is kept rather than asserted, so the ad settings are restored even when the ad
    // never shows.
    const bool shown = waitFor([&] { return ads.isFullscreenAdShowing; });

    QKAdManager::appOpenAdMinInterval = previousInterval;
    QKAdManager::resetShared();
    EXPECT_TRUE(shown);
}

TEST_F(AppDelegateTest, OpenedAddressGoesToTheSocialLoginHook) {
    StoredSettings{0, std::nullopt, 0}.write();
    QRVAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching({})); // starts the SDK
    struct Case {
        const char* url;
        QVariantMap options;
        bool handled;
    };
    // Only the fb-scheme authorize addresses are handled, and option values of any type, such as
    // the number 42, do not stop that. An https address and an fb share path are not handled.
    const Case cases[] = {
        {"fb1234567890://authorize?code=x",
         {{QRVAppDelegate::kOpenURLOptionsSourceApplicationKey, "com.facebook.Facebook"},
          {QRVAppDelegate::kOpenURLOptionsAnnotationKey, 1}},
         true},
        {"fb1234567890://authorize", {{QRVAppDelegate::kOpenURLOptionsSourceApplicationKey, 42}}, true},
        {"https://example.com/authorize", {}, false},
        {"fb1234567890://share", {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(delegate.openURL(QUrl(c.url), c.options), c.handled);
    }
}

// The learner's files from earlier versions stay where they were and still open: the same home variable,
// settings file and store salt.
TEST(AppNames, TheNamesEarlierVersionsUsed) {
    // These names must stay as the earlier versions used them, so that existing homes, settings
    // and stores keep opening.
    const platform::AppNames names = QRVAppNames::names();
    EXPECT_EQ(names.homeVariable, "TARVELA_HOME");
    EXPECT_EQ(names.preferencesFileName, "com.tarvela.app.json");
    EXPECT_EQ(names.storeKeySalt, "tarvela.store.v1");
}

} // namespace
