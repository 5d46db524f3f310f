/*
 * Runs the app's launch sequence as a fixed series of overridable steps and stops it early when
 * the bundled content files are missing or fail to open, keeping a message that showLaunchStop()
 * later shows. The cloud services are configured first, with the team's service rules and indexes,
 * and the push service's callbacks are routed back into this delegate. Those callbacks hold only a
 * weak copy of m_alive, so they do nothing once the delegate is destroyed. On every activation the
 * analytics identity, notification status and licence type are refreshed, the badge is cleared and
 * an app-open ad is offered. Opened addresses go to the social-login SDK, and remote-notification
 * callbacks go to the notification manager.
 */
#include "App/QRVAppDelegate.h"
#include "App/QRVStartProblemWindow.h"

#include "Common/QRVAnalyticManager.h"
#include "Common/QRVColor.h"
#include "Common/QRVHistoryNotice.h"
#include "Common/QRVThemeManager.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/Log.h"
#include "Platform/Social/FacebookAppDelegate.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/AudioSession.h"
#include "Platform/UI/Device.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKApplicationExtensions.h"
#include "QKKit/Foundation/QKFileManager.h"
#include "QKKit/Manager/QKGUIManager.h"
#include "Scenes/Splash/QRVLaunchScreenViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "ServiceRules/QRVServiceIndexes.h"
#include "ServiceRules/QRVServiceRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <limits>
#include <memory>
#include <optional>

namespace {

using platform::cloud::CloudServices;

// A path relative to the bundle folder; configureCloudServices uses it only when the file exists
// there.
const QString kCommunitySample = QStringLiteral("Community/CommunitySample.json");

// The bundle locations of the eight content files, under their resource names.
struct ContentFile {
    // The resource name without its extension; missingContentFiles adds ".realm" when it reports
    // the file.
    const char* name;
    // An empty optional from this function is taken to mean the file is absent from the bundle.
    std::optional<QString> (*location)();
};

// The table's order is the order in which missing files are named in the stop message.
const ContentFile kContentFiles[] = {
    {"QRVQuestion600", &QRVDatabaseManager::questionDatabaseURL},
    {"QRVExam600", &QRVDatabaseManager::examDatabaseURL},
    {"QRVSign", &QRVDatabaseManager::signDatabaseURL},
    {"QRVQuestionSignReference", &QRVDatabaseManager::questionSignReferenceDatabaseURL},
    {"QRVTip", &QRVDatabaseManager::tipDatabaseURL},
    {"QRVTipTheory", &QRVDatabaseManager::tipTheoryDatabaseURL},
    {"QRVLaw", &QRVDatabaseManager::lawDatabaseURL},
    {"QRVAdministrativeDivision", &QRVDatabaseManager::administrativeDivisionDatabaseURL},
};

} // namespace

// The observation is held for as long as the delegate lives, and each activation calls
// applicationDidBecomeActive on this object.
QRVAppDelegate::QRVAppDelegate()
    : m_activeObservation(platform::NotificationCenter::defaultCenter().addObserver(
          platform::ui::Application::DidBecomeActiveNotification, nullptr,
          [this](const platform::Notification&) { applicationDidBecomeActive(); })) {}

QRVAppDelegate::~QRVAppDelegate() = default;

// MARK: - Launch

bool QRVAppDelegate::didFinishLaunching(const QVariantMap& launchOptions) {
    logHomeDirectory();
    configureCloudServices();
    disableScreenshotFeedback();
    attachLicenseToFeedback();
    countSession();
    styleNavigationBarItems();
    // This runs after countSession, so the session count it reads already includes the current
    // launch.
    registerForPushNotificationsWhenDue();
    setNotificationDefaults();
    // A content failure ends the sequence here: the interface style, social login and audio
    // session are then never set up, and the caller gets false.
    if (!setUpDatabases())
        return false;
    applyInterfaceStyle();
    launchSocialLogin(launchOptions);
    configureAudioSession();
    return true;
}

QWidget* QRVAppDelegate::showLaunchScreen() {
    // Without a window nothing is shown and null is returned.
    if (!window)
        return nullptr;
    applyInterfaceStyle();
    auto launch = std::make_unique<QRVLaunchScreenViewController>();
    // The view is taken before the move, because `launch` is empty once ownership passes to the
    // window.
    QWidget* view = launch->view();
    window->setRootViewController(std::move(launch));
    return view;
}

void QRVAppDelegate::logHomeDirectory() {
    platform::log(QKFileManager::homeDirectory());
}

void QRVAppDelegate::configureCloudServices() {
    // The services read the bundle's short version (the crash reporter's session start records it).
    if (QCoreApplication::applicationVersion().isEmpty())
        QCoreApplication::setApplicationVersion(QKUserFeedbackManagerV2::appVersion());
    // The team's rules, as deployed with the hosted service, with the service's own administrators: the app's
    // list only decides what the app shows.
    platform::cloud::ServiceConfiguration configuration;
    // The service folder is resolved from the configuration before the services are configured, so
    // the rules carry the administrators listed in that folder.
    configuration.rules = std::make_shared<const QRVServiceRules>(
        QRVServiceRules::administratorsOfService(CloudServices::resolveFolder(configuration)));
    configuration.indexes = QRVServiceIndexes::declared();
    // A fresh home starts with the community's sample; a bundle without one starts empty.
    const QString sample = QDir(platform::folders::bundle()).filePath(kCommunitySample);
    // Without the sample file, seedFile stays unset.
    if (QFileInfo::exists(sample))
        configuration.seedFile = sample;
    CloudServices& services = CloudServices::configure(configuration);

    // The push service calls the application delegate, as the platform does.
    auto& push = services.push();
    // The lambdas capture `this` as a raw pointer; locking this weak copy first checks that the
    // delegate still exists before calling into it.
    const std::weak_ptr<char> alive = m_alive;
    push.didRegisterForRemoteNotifications = [this, alive](const QByteArray& deviceToken) {
        if (alive.lock())
            didRegisterForRemoteNotifications(deviceToken);
    };
    push.didFailToRegisterForRemoteNotifications = [this, alive](const platform::cloud::CloudError& error) {
        if (alive.lock())
            didFailToRegisterForRemoteNotifications(error);
    };
    push.didReceiveRemoteNotification =
        [this, alive](const QVariantMap& userInfo, platform::cloud::PushService::FetchCompletion completion) {
            if (alive.lock())
                didReceiveRemoteNotification(userInfo, completion);
            else if (completion)
                completion(platform::cloud::PushService::FetchResult::NoData);
        };
}

void QRVAppDelegate::disableScreenshotFeedback() {
    QKUserFeedbackManagerV2::shared().setScreenshotFeedbackEnabled(false);
}

void QRVAppDelegate::attachLicenseToFeedback() {
    // Only set when a licence class has been chosen; otherwise extraAttributes is left as it was.
    if (const auto license = QRVConfigurationManager::licenseIsLearning())
        QKUserFeedbackManagerV2::extraAttributes = QVariantMap{{"licenseType", license->shortName()}};
}

void QRVAppDelegate::countSession() {
    // The count stays at its largest value rather than overflow.
    const qint64 sessions = QRVConfigurationManager::sessionCounting();
    // Once the count is already at the largest qint64 value, it is written back unchanged rather
    // than incremented.
    QRVConfigurationManager::setSessionCounting(sessions < std::numeric_limits<qint64>::max() ? sessions + 1
                                                                                              : sessions);
}

void QRVAppDelegate::styleNavigationBarItems() {
    QKGUIManager::setNavigationBarItem(QRVColor::appBlue());
}

void QRVAppDelegate::registerForPushNotificationsWhenDue() {
    // Never on the very first launch, and never before a licence class is chosen.
    if (QRVConfigurationManager::licenseIsLearning() && QRVConfigurationManager::sessionCounting() >= 2)
        QRVNotificationManager::shared().registerForPushNotifications();
}

void QRVAppDelegate::setNotificationDefaults() {
    auto& manager = QRVNotificationManager::shared();
    manager._kQKNotificationAppTitleDefault = QStringLiteral("Tarvela");
    manager._kQKNotificationIconNameDefault = QStringLiteral("appIcon_noti");
}

bool QRVAppDelegate::setUpDatabases() {
    // Without its content the app has nothing to show; a clear stop beats screens that stay empty or short.
    const QStringList missing = missingContentFiles();
    if (!missing.isEmpty()) {
        // `problem` takes the plural ending and the file names; the second text is the person's
        // message line, which takes only the names.
        stopForContent(QStringLiteral("lacks the content file%1 %2"), QStringLiteral("Thiếu tệp: %1"),
                       missing);
        return false;
    }
    // The history notice is installed only after every content file has been found.
    QRVHistoryNotice::install();
    auto& databases = QRVDatabaseManager::shared();
    databases.prepareDatabaseDirectories();
    databases.setUpDatabases();
    QStringList unusable;
    for (const QRVDatabaseManager::ContentFailure& failure : databases.contentFailures())
        unusable.append(QStringLiteral("%1 (%2)").arg(failure.fileName, failure.error.message));
    if (!unusable.isEmpty()) {
        stopForContent(QStringLiteral("holds the content file%1 %2, but it cannot be read"),
                       QStringLiteral("Không đọc được tệp: %1"), unusable);
        return false;
    }
    return true;
}

void QRVAppDelegate::stopForContent(const QString& problem, const QString& shown, const QStringList& files) {
    const QString folder = QDir::toNativeSeparators(platform::folders::bundle());
    const QString named = files.join(QStringLiteral(", "));
    // For example, a single missing "QRVTip.realm" gives "lacks the content file QRVTip.realm",
    // and two files give "lacks the content files A, B".
    platform::log(
        QStringLiteral("Tarvela cannot start: the bundle folder %1 %2. Build the content (scripts/build) "
                       "or point TARVELA_BUNDLE at a folder that has them.")
            .arg(folder, problem.arg(files.size() == 1 ? QString() : QStringLiteral("s"), named)));
    // A non-empty m_launchStop marks the launch as stopped; launchStopMessage() and
    // showLaunchStop() both read it.
    m_launchStop = QRVStartProblemWindow::damagedAppMessage(folder, shown.arg(named));
}

void QRVAppDelegate::showLaunchStop() {
    // When the launch did not stop, nothing is shown.
    if (!m_launchStop.isEmpty())
        QRVStartProblemWindow::show(QRVStartProblemWindow::kTitle, m_launchStop);
}

void QRVAppDelegate::applyInterfaceStyle() {
    if (!window)
        return;
    window->setOverrideInterfaceStyle(QRVThemeManager::shared().userInterfaceStyle());
}

void QRVAppDelegate::launchSocialLogin(const QVariantMap& launchOptions) {
    platform::social::FacebookAppDelegate::shared().didFinishLaunching(launchOptions);
}

void QRVAppDelegate::configureAudioSession() {
    // A failure changes nothing the learner would notice; it is neither reported nor retried.
    platform::ui::AudioSession::setCategory(platform::ui::AudioSession::Category::Playback,
                                            platform::ui::AudioSession::Mode::MoviePlayback, true);
}

QString QRVAppDelegate::instanceLockFolder() {
    return platform::folders::library();
}

QStringList QRVAppDelegate::missingContentFiles() {
    QStringList missing;
    // Each entry whose location is empty is reported as its name plus ".realm", in table order.
    for (const ContentFile& file : kContentFiles)
        if (!file.location())
            missing.append(QString::fromLatin1(file.name) + QStringLiteral(".realm"));
    return missing;
}

// MARK: - Activation

void QRVAppDelegate::applicationDidBecomeActive() {
    // When the services were never configured, the analytics and badge steps are skipped; the
    // tracking and ad steps below still run.
    if (CloudServices* services = CloudServices::shared()) {
        auto& analytics = services->analytics();
        const QString vendorID = platform::ui::Device::identifierForVendor();
        // An empty vendor identifier leaves the analytics user identifier as it was.
        if (!vendorID.isEmpty())
            analytics.setUserID(vendorID);
        QRVAnalyticManager::setNotificationStatus(QKNotificationManager::isRemoteNotificationEnabled());
        QRVAnalyticManager::setLicenseType(QRVConfigurationManager::licenseIsLearning());
        // The badge is reset to zero on every activation.
        services->push().setApplicationIconBadgeNumber(0);
    }
    // Back from the platform's page of the app: a tracking answer changed there takes effect at once.
    QRVSplashScreenViewController::followTrackingAuthorizationChange();
    QKAdManager::shared().showAppOpenAd(true, QKApplicationExtensions::topMostViewController());
}

// MARK: - Addresses and remote notifications

bool QRVAppDelegate::openURL(const QUrl& url, const QVariantMap& options) {
    const QVariant source = options.value(kOpenURLOptionsSourceApplicationKey);
    // The source application is passed on only when the option holds a string; when it is absent
    // or of any other type, it is passed as empty.
    const std::optional<QString> sourceApplication =
        source.typeId() == QMetaType::QString ? std::optional<QString>(source.toString()) : std::nullopt;
    return platform::social::FacebookAppDelegate::shared().open(url, sourceApplication,
                                                                options.value(kOpenURLOptionsAnnotationKey));
}

void QRVAppDelegate::didRegisterUserNotificationSettings() {
    QRVNotificationManager::shared().didAuthorizeNotifications();
}

void QRVAppDelegate::didFailToRegisterForRemoteNotifications(const platform::cloud::CloudError&) {
    // The error is not passed on; the manager receives an empty optional.
    QRVNotificationManager::shared().didFailNotificationRegistration(std::nullopt);
}

void QRVAppDelegate::didRegisterForRemoteNotifications(const QByteArray& deviceToken) {
    QRVNotificationManager::shared().didRegisterForRemoteNotifications(deviceToken);
}

void QRVAppDelegate::didReceiveRemoteNotification(
    const QVariantMap& userInfo, const platform::cloud::PushService::FetchCompletion& completion) {
    QRVNotificationManager::shared().handleNotification(userInfo, true);
    // The fetch is always answered with NoData after the notification is handled.
    if (completion)
        completion(platform::cloud::PushService::FetchResult::NoData);
}
