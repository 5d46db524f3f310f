/*
 * Drives the push service and messaging client of CloudServices through the test window. It covers
 * the permission prompt, device and registration tokens, and delivery of payloads to the app.
 * Several tests destroy their CloudServices and build another to stand for a restart, then check
 * what the first one stored. Authorization and RecordingDelegate record every callback, so a test
 * can wait on a count with waitFor instead of relying on timing. Delivery, prompts and taps all
 * answer asynchronously, so each check of a result first waits for it.
 */
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/MessagingClient.h"
#include "Platform/Cloud/MessagingDelegate.h"
#include "Platform/Cloud/NotificationCenterDelegate.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Cloud/ServiceDialog.h"
#include "ServicesTestSupport.h"

#include <QGuiApplication>
#include <QLabel>
#include <QRegularExpression>

namespace cloud = platform::cloud;
using Settings = cloud::NotificationSettings;

namespace {

// Records the answers to requestAuthorization; answers counts completion calls, so the tests can
// check that each request is answered exactly once. The completion captures this, so the
// Authorization must stay alive until the service answers, which the tests ensure by waiting on
// answers before leaving scope.
struct Authorization {
    int answers = 0;
    bool granted = false;
    std::optional<cloud::CloudError> error;
    cloud::PushService::AuthorizationCompletion completion() {
        return [this](bool g, std::optional<cloud::CloudError> e) {
            ++answers;
            granted = g;
            error = std::move(e);
        };
    }
};

// The app's notification manager, as far as the platform sees it.
class RecordingDelegate : public cloud::NotificationCenterDelegate, public cloud::MessagingDelegate {
public:
    // Handed back by willPresentNotification; the banner test switches it to Sound alone to check
    // that without Alert no banner is shown.
    Settings::Options presentAs = Settings::Alert | Settings::Badge | Settings::Sound;
    QList<QVariantMap> presented;
    QList<QVariantMap> tapped;
    QStringList tokens;

    // Records the payload and answers synchronously with presentAs, so presented grows by one for
    // each notification the service offers for presentation.
    void willPresentNotification(const QVariantMap& userInfo,
                                 std::function<void(Settings::Options)> completion) override {
        presented << userInfo;
        completion(presentAs);
    }
    void didReceiveNotificationResponse(const QVariantMap& userInfo,
                                        std::function<void()> completion) override {
        tapped << userInfo;
        completion();
    }
    void didReceiveRegistrationToken(const QString& token) override { tokens << token; }
};

// A payload with an alert title and body under aps, a numeric badge of 3, and app keys beside aps;
// the banner test expects that title and body on the banner labels and the badge number to become
// 3.
const QVariantMap kPayload{
    {"aps", QVariantMap{{"alert", QVariantMap{{"title", "Bình luận mới"}, {"body", "Có người trả lời bạn"}}},
                        {"badge", 3}}},
    {"actionType", "QRV_InternalContent"},
    {"contentID", "42"}};

using PushTest = ServicesTest;

TEST_F(PushTest, PermissionIsAskedOnceAndRememberedAcrossARestart) {
    // Runs the whole scenario once per answer, each in a fresh TestHome, so the decision stored by
    // the allowed run cannot be read back by the refused run.
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow ? "allowed" : "refused");
        TestHome caseHome;
        {
            // Scoped so this CloudServices is destroyed before restarted is built in the same
            // home, which makes the second half a restart.
            cloud::CloudServices services;
            auto& push = services.push();
            EXPECT_EQ(push.notificationSettings().authorizationStatus,
                      Settings::AuthorizationStatus::NotDetermined);
            Authorization first, second;
            // Two requests made before any answer must share one prompt, and both completions must
            // receive the same answer once it is tapped.
            push.requestAuthorization(Settings::Alert | Settings::Badge, first.completion());
            push.requestAuthorization(Settings::Alert | Settings::Badge, second.completion());
            ASSERT_TRUE(waitFor([&] { return find("pushAuthorizationAllowButton") != nullptr; }));
            EXPECT_EQ(window->findChildren<cloud::ServiceDialog*>().size(), 1); // one prompt for both
            tap(allow ? "pushAuthorizationAllowButton" : "pushAuthorizationDenyButton");
            ASSERT_TRUE(waitFor([&] { return first.answers == 1 && second.answers == 1; }));
            EXPECT_EQ(first.granted, allow);
            EXPECT_EQ(second.granted, allow);
            EXPECT_FALSE(first.error);
            EXPECT_FALSE(find("pushAuthorizationAllowButton"));
        }
        // A fresh CloudServices reads back the stored decision: Authorized with types Alert|Badge
        // when allowed, Denied with types 0 when refused.
        cloud::CloudServices restarted;
        const auto settings = restarted.push().notificationSettings();
        EXPECT_EQ(settings.authorizationStatus,
                  allow ? Settings::AuthorizationStatus::Authorized : Settings::AuthorizationStatus::Denied);
        EXPECT_EQ(settings.types, allow ? Settings::Alert | Settings::Badge : 0);
        Authorization again;
        // A later request, even for fewer types, is answered from the stored decision without
        // showing the prompt again.
        restarted.push().requestAuthorization(Settings::Alert, again.completion());
        ASSERT_TRUE(waitFor([&] { return again.answers == 1; }));
        EXPECT_EQ(again.granted, allow);
        EXPECT_FALSE(find("pushAuthorizationAllowButton"));
    }
}

TEST_F(PushTest, AFailingRequestAsksNothingAndRemembersNothing) {
    cloud::CloudServices services;
    // failNextCall makes the request fail before any prompt: the completion gets granted false
    // plus an error, and the status stays NotDetermined so a later request can still ask.
    services.push().switches().failNextCall();
    Authorization failed;
    services.push().requestAuthorization(Settings::Alert, failed.completion());
    ASSERT_TRUE(waitFor([&] { return failed.answers == 1; }));
    EXPECT_FALSE(failed.granted);
    EXPECT_TRUE(failed.error);
    EXPECT_FALSE(find("pushAuthorizationAllowButton"));
    EXPECT_EQ(services.push().notificationSettings().authorizationStatus,
              Settings::AuthorizationStatus::NotDetermined);
}

TEST_F(PushTest, DeviceAndMessagingTokensAreIssuedOnceAndKept) {
    QByteArray deviceToken;
    QString registrationToken;
    {
        cloud::CloudServices services;
        auto& push = services.push();
        RecordingDelegate app;
        std::optional<cloud::CloudError> failure;
        push.didFailToRegisterForRemoteNotifications = [&](const cloud::CloudError& e) { failure = e; };
        push.didRegisterForRemoteNotifications = [&](const QByteArray& token) { deviceToken = token; };

        // While offline, registration reports Unavailable through
        // didFailToRegisterForRemoteNotifications and leaves the service unregistered.
        push.switches().setOffline(true);
        push.registerForRemoteNotifications();
        ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));
        EXPECT_EQ(failure->code(), cloud::CloudError::Code::Unavailable);
        EXPECT_FALSE(push.isRegisteredForRemoteNotifications());
        push.switches().setOffline(false);

        push.registerForRemoteNotifications();
        // The token must not arrive synchronously from registerForRemoteNotifications; it comes
        // later and is 32 bytes long.
        EXPECT_TRUE(deviceToken.isEmpty());
        ASSERT_TRUE(waitFor([&] { return !deviceToken.isEmpty(); }));
        EXPECT_EQ(deviceToken.size(), 32);
        EXPECT_TRUE(push.isRegisteredForRemoteNotifications());

        auto& messaging = services.messaging();
        messaging.setDelegate(&app);
        // With messaging offline, setting the device token issues no registration token; the fixed
        // 30 ms wait only gives a late callback the chance to show up.
        messaging.switches().setOffline(true);
        messaging.setAPNSToken(deviceToken, cloud::MessagingClient::APNSTokenType::Production);
        QTest::qWait(30);
        EXPECT_TRUE(app.tokens.isEmpty()); // offline: no token, until the next device token
        messaging.switches().setOffline(false);
        // Setting the same device token again once online issues exactly one registration token to
        // the delegate, which fcmToken then also returns.
        messaging.setAPNSToken(deviceToken, cloud::MessagingClient::APNSTokenType::Production);
        ASSERT_TRUE(waitFor([&] { return app.tokens.size() == 1; }));
        registrationToken = app.tokens.front();
        EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9]{22}:APA91b[A-Za-z0-9_-]{100,}$")
                        .match(registrationToken)
                        .hasMatch());
        EXPECT_EQ(messaging.fcmToken(), registrationToken);
        // Clears the delegate before app goes out of scope with this block.
        messaging.setDelegate(nullptr);
    }
    // After the restart the same device token is reported again, and fcmToken already returns the
    // earlier registration token.
    cloud::CloudServices restarted;
    QByteArray again;
    restarted.push().didRegisterForRemoteNotifications = [&](const QByteArray& token) { again = token; };
    restarted.push().registerForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return !again.isEmpty(); }));
    EXPECT_EQ(again, deviceToken);
    EXPECT_EQ(restarted.messaging().fcmToken(), registrationToken);
    // At every start the client reports its token to the delegate, before any device token.
    RecordingDelegate app;
    restarted.messaging().setDelegate(&app);
    ASSERT_TRUE(waitFor([&] { return app.tokens.size() == 1; }));
    EXPECT_EQ(app.tokens.front(), registrationToken);
    restarted.messaging().setDelegate(nullptr);
}

// Fixture with one CloudServices whose push service has app as delegate and records every payload
// given to didReceiveRemoteNotification, answering NoData.
class PushDeliveryTest : public PushTest {
protected:
    void SetUp() override {
        PushTest::SetUp();
        services = std::make_unique<cloud::CloudServices>();
        push().setDelegate(&app);
        push().didReceiveRemoteNotification = [this](const QVariantMap& userInfo, auto completion) {
            delivered << userInfo;
            completion(cloud::PushService::FetchResult::NoData);
        };
    }
    void TearDown() override {
        // Destroys the services first, so the push service and its delegate pointer are gone
        // before the base fixture tears down its window.
        services.reset();
        PushTest::TearDown();
    }
    cloud::PushService& push() { return services->push(); }
    // Requests Alert, Badge and Sound, taps Allow on the prompt, and returns only once the
    // completion has been called.
    void allow() {
        Authorization answer;
        push().requestAuthorization(Settings::Alert | Settings::Badge | Settings::Sound, answer.completion());
        ASSERT_TRUE(waitFor([&] { return find("pushAuthorizationAllowButton") != nullptr; }));
        tap("pushAuthorizationAllowButton");
        ASSERT_TRUE(waitFor([&] { return answer.answers == 1; }));
    }

    std::unique_ptr<cloud::CloudServices> services;
    RecordingDelegate app;
    QList<QVariantMap> delivered;
};

TEST_F(PushDeliveryTest, InFrontTheDelegateChoosesTheBannerAndATapOnItReachesTheApp) {
    // The banner path is for notifications arriving while the app is in front, so the test
    // requires an active application.
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    allow();
    // deliver queues the payload; didReceiveRemoteNotification, the presentation and the badge all
    // follow asynchronously.
    push().deliver(kPayload);
    EXPECT_TRUE(delivered.isEmpty()); // delivered later, as from the network
    ASSERT_TRUE(waitFor([&] { return find<QWidget>("notificationBanner") != nullptr; }));
    EXPECT_EQ(delivered, QList<QVariantMap>{kPayload});
    EXPECT_EQ(app.presented, QList<QVariantMap>{kPayload});
    EXPECT_EQ(find<QLabel>("notificationBannerTitle")->text(), "Bình luận mới");
    EXPECT_EQ(find<QLabel>("notificationBannerBody")->text(), "Có người trả lời bạn");
    EXPECT_EQ(push().applicationIconBadgeNumber(), 3);

    // Tapping the banner hands the same payload to didReceiveNotificationResponse and removes the
    // banner.
    tap(find<QWidget>("notificationBanner"));
    ASSERT_TRUE(waitFor([&] { return app.tapped.size() == 1; }));
    EXPECT_EQ(app.tapped.front(), kPayload);
    EXPECT_FALSE(find<QWidget>("notificationBanner"));

    // Presented without an alert: no banner, and a text alert or a text badge change nothing else.
    app.presentAs = Settings::Sound;
    // The alert is a plain string and the badge the string "7"; presented with Sound only, neither
    // shows a banner nor changes the badge from 3.
    const QVariantMap quiet{{"aps", QVariantMap{{"alert", "Chỉ nội dung"}, {"badge", "7"}}}};
    push().deliver(quiet);
    ASSERT_TRUE(waitFor([&] { return app.presented.size() == 2; }));
    // Fixed wait after presentation, so a banner shown late would still be caught.
    QTest::qWait(20);
    EXPECT_FALSE(find<QWidget>("notificationBanner"));
    EXPECT_EQ(push().applicationIconBadgeNumber(), 3);
}

TEST_F(PushDeliveryTest, WithoutPermissionNothingIsPresentedButTheAppStillHearsPayloadsAndTaps) {
    // With no permission requested, the payload still reaches didReceiveRemoteNotification, but
    // willPresentNotification is never called, no banner appears and the badge stays 0.
    push().deliver(kPayload);
    ASSERT_TRUE(waitFor([&] { return delivered.size() == 1; }));
    QTest::qWait(20);
    EXPECT_TRUE(app.presented.isEmpty());
    EXPECT_FALSE(find<QWidget>("notificationBanner"));
    EXPECT_EQ(push().applicationIconBadgeNumber(), 0);

    // The delegate hears the tap asynchronously, which the empty list right after the call checks.
    push().tap(kPayload); // a notification tapped in the list
    EXPECT_TRUE(app.tapped.isEmpty());
    ASSERT_TRUE(waitFor([&] { return app.tapped.size() == 1; }));
    EXPECT_EQ(app.tapped.front(), kPayload);
}

} // namespace
