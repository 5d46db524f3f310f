#pragma once

#include "Platform/Cloud/CloudError.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Window.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

class QWidget;

#include <memory>

// The application delegate: runs the launch sequence once, refreshes the analytics identity and offers an
// app-open ad on every activation, hands opened addresses to the social-login SDK and forwards the
// remote-notification callbacks to the notification manager. The entry point makes it, gives it the window
// shows the launch screen and calls didFinishLaunching() before the first screen exists. Main thread only.
class QRVAppDelegate {
public:
    // The keys of the open-address options the social-login SDK reads.
    static inline const QString kOpenURLOptionsSourceApplicationKey =
        QStringLiteral("UIApplicationOpenURLOptionsSourceApplicationKey");
    static inline const QString kOpenURLOptionsAnnotationKey =
        QStringLiteral("UIApplicationOpenURLOptionsAnnotationKey");

    // Follows the application's state changes from now on.
    QRVAppDelegate();
    virtual ~QRVAppDelegate();
    QRVAppDelegate(const QRVAppDelegate&) = delete;
    QRVAppDelegate& operator=(const QRVAppDelegate&) = delete;

    // The application window; the entry point fills it before the launch.
    std::unique_ptr<platform::ui::Window> window;

    // The launch sequence. False only when a content file is missing from the bundle folder or does not open
    // (damaged, another key): the sequence stops there with a message naming the files, and the process
    // should end.
    bool didFinishLaunching(const QVariantMap& launchOptions);
    // Why the launch sequence stopped, as the person is told it (the log has it in a developer's words);
    // empty while it has not.
    const QString& launchStopMessage() const { return m_launchStop; }
    // Shows that message in the start-problem window and returns once the person has closed it: someone who
    // started the app without a terminal never sees the log.
    void showLaunchStop();
    // Before the launch sequence: the launch screen as the window's root, in the look the learner chose.
    // Answers its view.
    QWidget* showLaunchScreen();
    // Runs on every activation, the first one right after launch included.
    void applicationDidBecomeActive();
    void applicationWillResignActive() {}
    void applicationDidEnterBackground() {}
    void applicationWillEnterForeground() {}
    void applicationWillTerminate() {}

    // The social-login SDK's answer: whether the address was its own.
    bool openURL(const QUrl& url, const QVariantMap& options);

    // The remote-notification callbacks, forwarded to the notification manager.
    void didRegisterUserNotificationSettings();
    void didFailToRegisterForRemoteNotifications(const platform::cloud::CloudError& error);
    void didRegisterForRemoteNotifications(const QByteArray& deviceToken);
    void didReceiveRemoteNotification(const QVariantMap& userInfo,
                                      const platform::cloud::PushService::FetchCompletion& completion);

    // The content files the bundle folder lacks, as file names ("QRVSign.realm"); empty when all are there.
    static QStringList missingContentFiles();
    // The folder whose lock keeps one app per home (two would write the same history at once): the home's
    // Library, which holds everything the app writes.
    static QString instanceLockFolder();

protected:
    // The launch steps, in the order didFinishLaunching() runs them.
    virtual void logHomeDirectory();
    virtual void configureCloudServices();
    virtual void disableScreenshotFeedback();
    virtual void attachLicenseToFeedback();
    virtual void countSession();
    virtual void styleNavigationBarItems();
    virtual void registerForPushNotificationsWhenDue();
    virtual void setNotificationDefaults();
    // False when a content file is missing (nothing is opened then) or does not open.
    virtual bool setUpDatabases();
    virtual void applyInterfaceStyle();
    virtual void launchSocialLogin(const QVariantMap& launchOptions);
    virtual void configureAudioSession();

private:
    // Stops for content that is missing or cannot be read: one line in the log, where `problem` takes the
    // plural ending and the files, and the person's message, whose technical line `shown` takes the files.
    void stopForContent(const QString& problem, const QString& shown, const QStringList& files);

    platform::NotificationCenter::Token m_activeObservation;
    // The push service's callbacks reach this delegate only while it lives.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
    QString m_launchStop;
};
