/*
 * Tests the push manager and the QKNotification payload reader it consumes. The first test is a
 * table of payloads and the values read from each; wrongly typed values are dropped. The
 * PushManagerTest fixture resets the shared manager and the cloud services, configures fresh
 * services and wires the push service's callbacks to the shared manager, as the application
 * delegate would. Against that setup, the tests drive registration and permission prompts, token
 * formatting, storage and reload, and which entry points open a notification's link in each
 * application state. TearDown restores the application state a test changed and resets both shared
 * objects again.
 */
#include "Managers/QKNotification.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/MessagingClient.h"
#include "Platform/Cloud/PushService.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/UrlOpener.h"
#include "PlatformServices/ServicesTestSupport.h"
#include "support/AppServiceRules.h"

#include <QRegularExpression>

// Lets gtest show a QUrl as its text in failure messages, such as the opened-link lists compared
// below.
inline void PrintTo(const QUrl& url, std::ostream* os) {
    *os << url.toString().toStdString();
}

namespace {

namespace cloud = platform::cloud;
using platform::ui::Application;
using platform::ui::UrlOpener;
using Type = QKNotification::QKNotificationType;

// The user-defaults keys the manager writes the two tokens under; stored() and the restart test
// read and write them directly.
const QString kDeviceTokenKey = "kQKRemoteNotificationCurrentDeviceToken";
const QString kFCMTokenKey = "kQKRemoteNotificationCurrentFCMToken";
const QUrl kPromoteURL("https://example.com/khuyen-mai");

// A promotion payload: an alert with title and body, the "qk_url_external" type and a link. The
// link defaults to kPromoteURL, and the filter tests pass script and file links instead.
QVariantMap promotion(const QString& link = kPromoteURL.toString()) {
    return {{"aps", QVariantMap{{"alert", QVariantMap{{"title", "Ưu đãi"}, {"body", "Giảm giá khoá học"}}}}},
            {"qk_notification_type", "qk_url_external"},
            {"qk_promote_url", link}};
}

// The manager as the launch and the application delegate drive it, over the services of the test's home.
class PushManagerTest : public ServicesTest {
protected:
    // Both shared objects are reset before configuring, so each test gets a manager and services
    // that load only what the store holds.
    void SetUp() override {
        ServicesTest::SetUp();
        QRVNotificationManager::resetShared();
        cloud::CloudServices::resetShared();
        services = &cloud::CloudServices::configure(withAppRules());
        // The application delegate forwards the platform's callbacks.
        push().didRegisterForRemoteNotifications = [](const QByteArray& token) {
            // Registration success and failure go straight to the manager, the same calls the
            // token tests make by hand.
            QRVNotificationManager::shared().didRegisterForRemoteNotifications(token);
        };
        push().didFailToRegisterForRemoteNotifications = [](const cloud::CloudError& error) {
            QRVNotificationManager::shared().didFailNotificationRegistration(error);
        };
        push().didReceiveRemoteNotification = [](const QVariantMap& userInfo, auto completion) {
            // A received push goes to handleNotification with true, unlike the handledAsTapped
            // case's false, and always answers NoData.
            QRVNotificationManager::shared().handleNotification(userInfo, true);
            completion(cloud::PushService::FetchResult::NoData);
        };
        UrlOpener::clearOpenedUrls();
        // Kept so TearDown can undo the Application::changeState calls the tests make.
        previousState = Application::state();
    }
    void TearDown() override {
        Application::changeState(previousState);
        QRVNotificationManager::resetShared();
        cloud::CloudServices::resetShared();
        ServicesTest::TearDown();
    }

    static QRVNotificationManager& manager() { return QRVNotificationManager::shared(); }
    cloud::PushService& push() { return services->push(); }
    cloud::MessagingClient& messaging() { return services->messaging(); }
    // A new store over the same file, as the next process would read it.
    static QVariant stored(const QString& key) {
        // Reading through a fresh store over the same file shows the value reached the file, not
        // just an in-memory cache.
        return platform::UserDefaults(platform::UserDefaults::standard().filePath()).value(key);
    }
    void answerPrompt(const QString& button) {
        // The prompt can appear after the call returns, so the button is awaited before the tap.
        // The ASSERT only leaves this helper, so callers carry on after a failure.
        ASSERT_TRUE(waitFor([&] { return find(button) != nullptr; }));
        tap(button);
    }

    cloud::CloudServices* services = nullptr;
    Application::State previousState = Application::State::Inactive;
};

} // namespace

// Each case names a payload and what must be read from it; an empty optional or a zero badge means
// nothing is read.
TEST(QKNotificationPayload, ReadsTypedValuesOnly) {
    struct Case {
        const char* name;
        std::optional<QVariantMap> payload;
        std::optional<QString> title;
        std::optional<QString> message;
        int badge;
        std::optional<Type> type;
        std::optional<QUrl> link;
    };
    const QVariantMap textAlert{{"aps", QVariantMap{{"alert", "Chỉ nội dung"}, {"badge", 2}}}};
    // Cases in order: a plain-text alert gives the message only; a title or body of another type
    // is not read; a badge given as text reads 0 while a 64-bit number reads 4; a non-map "aps"
    // yields nothing; the type is read only as the text "qk_url_external", and the link only with
    // that type and only when it parses.
    const Case cases[] = {
        {"no payload", std::nullopt, {}, {}, 0, {}, {}},
        {"alert text", textAlert, {}, "Chỉ nội dung", 2, {}, {}},
        {"alert map",
         QVariantMap{
             {"aps", QVariantMap{{"alert", QVariantMap{{"title", "Tiêu đề"}, {"body", "Nội dung"}}}}}},
         "Tiêu đề",
         "Nội dung",
         0,
         {},
         {}},
        {"alert map without title",
         QVariantMap{{"aps", QVariantMap{{"alert", QVariantMap{{"body", "Nội dung"}}}}}},
         {},
         "Nội dung",
         0,
         {},
         {}},
        {"alert parts of another type",
         QVariantMap{{"aps", QVariantMap{{"alert", QVariantMap{{"title", 1}, {"body", true}}}}}},
         {},
         {},
         0,
         {},
         {}},
        {"badge as text", QVariantMap{{"aps", QVariantMap{{"badge", "5"}}}}, {}, {}, 0, {}, {}},
        {"badge as a 64-bit whole number",
         QVariantMap{{"aps", QVariantMap{{"badge", qint64(4)}}}},
         {},
         {},
         4,
         {},
         {}},
        {"aps not a map", QVariantMap{{"aps", "Chỉ nội dung"}}, {}, {}, 0, {}, {}},
        {"promotion", promotion(), "Ưu đãi", "Giảm giá khoá học", 0, Type::promoteURL, kPromoteURL},
        {"promotion without link",
         QVariantMap{{"qk_notification_type", "qk_url_external"}},
         {},
         {},
         0,
         Type::promoteURL,
         {}},
        {"promotion with a link that does not parse",
         QVariantMap{{"qk_notification_type", "qk_url_external"}, {"qk_promote_url", "http://exa mple.com"}},
         {},
         {},
         0,
         Type::promoteURL,
         {}},
        {"other type with a link",
         QVariantMap{{"qk_notification_type", "qk_url_internal"}, {"qk_promote_url", kPromoteURL.toString()}},
         {},
         {},
         0,
         {},
         {}},
        {"type as a number",
         QVariantMap{{"qk_notification_type", 1}, {"qk_promote_url", kPromoteURL.toString()}},
         {},
         {},
         0,
         {},
         {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in gtest's output, since the loop reports every case from this
        // one test.
        SCOPED_TRACE(c.name);
        const QKNotification notification(c.payload);
        // The payload is kept exactly as given, including std::nullopt.
        EXPECT_EQ(notification.payload, c.payload);
        EXPECT_EQ(notification.title, c.title);
        EXPECT_EQ(notification.message, c.message);
        EXPECT_EQ(notification.badge, c.badge);
        EXPECT_EQ(notification.qk_notificationType, c.type);
        EXPECT_EQ(notification.qk_promoteURL, c.link);
    }
}

TEST_F(PushManagerTest, ThereIsOneManager) {
    // Both class names reach the same single object, so the base tests below exercise the same
    // manager.
    EXPECT_EQ(&QKNotificationManager::shared(), &QRVNotificationManager::shared());
}

// openNotification returns whether the notification carried a type it handles, separately from
// whether a link was opened.
TEST_F(PushManagerTest, BaseOpeningFollowsOnlyAllowedPromotionLinks) {
    struct Case {
        const char* name;
        std::optional<QKNotification> notification;
        bool handled;
        QList<QUrl> opened;
    };
    // Only the https promotion opens its link; a promotion with no link, a script link or a file
    // link still counts as handled but opens nothing. No notification, or one with only an unknown
    // actionType, is not handled.
    const Case cases[] = {
        {"no notification", std::nullopt, false, {}},
        {"no custom type", QKNotification(QVariantMap{{"actionType", "QRV_Unknown"}}), false, {}},
        {"promotion", QKNotification(promotion()), true, {kPromoteURL}},
        {"promotion without link",
         QKNotification(QVariantMap{{"qk_notification_type", "qk_url_external"}}),
         true,
         {}},
        {"script link", QKNotification(promotion("javascript:alert(1)")), true, {}},
        {"file link", QKNotification(promotion("file:///etc/hosts")), true, {}},
    };
    for (const Case& c : cases) {
        UrlOpener::clearOpenedUrls();
        EXPECT_EQ(manager().openNotification(c.notification), c.handled) << c.name;
        EXPECT_EQ(UrlOpener::openedUrls(), c.opened) << c.name;
    }
}

TEST_F(PushManagerTest, OpensTappedNotificationsAndNeverDeliveredOnes) {
    using S = Application::State;
    // The three ways a notification reaches the manager: as a delivery, through handleNotification
    // with false, and through the tap-response handler.
    enum class Entry { delivered, handledAsTapped, responseHandler };
    struct Case {
        S state;
        Entry entry;
        bool opened;
    };
    // The desktop's inactive window has not the phone's meaning of being opened through the notification,
    // so a delivery to it waits for its tap like one in the background; a tap always opens.
    const Case cases[] = {
        {S::Active, Entry::delivered, false},          {S::Active, Entry::handledAsTapped, true},
        {S::Active, Entry::responseHandler, true},     {S::Inactive, Entry::delivered, false},
        {S::Inactive, Entry::handledAsTapped, true},   {S::Inactive, Entry::responseHandler, true},
        {S::Background, Entry::delivered, false},      {S::Background, Entry::handledAsTapped, false},
        {S::Background, Entry::responseHandler, true},
    };
    // Runs across all cases because the messaging client's count is never reset. Each entry point
    // must report exactly one message, whether or not it opens anything.
    int received = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << int(c.state) << ", entry " << int(c.entry));
        Application::changeState(c.state);
        UrlOpener::clearOpenedUrls();
        int completions = 0;
        switch (c.entry) {
        case Entry::delivered:
            manager().handleNotification(promotion());
            break;
        case Entry::handledAsTapped:
            manager().handleNotification(promotion(), false);
            break;
        case Entry::responseHandler:
            manager().didReceiveNotificationResponse(promotion(), [&] { ++completions; });
            // Checked right after the call, so the completion has to run exactly once before
            // didReceiveNotificationResponse returns.
            EXPECT_EQ(completions, 1);
            break;
        }
        EXPECT_EQ(UrlOpener::openedUrls(), c.opened ? QList<QUrl>{kPromoteURL} : QList<QUrl>{});
        EXPECT_EQ(messaging().receivedMessageCount(), ++received);
    }
}

TEST_F(PushManagerTest, AllowedNotificationsRegisterShowInFrontAndOpenOnTap) {
    // Registration makes the manager the delegate of both the push service and the messaging
    // client.
    manager().registerForPushNotifications();
    EXPECT_EQ(push().delegate(), &manager());
    EXPECT_EQ(messaging().delegate(), &manager());
    answerPrompt("pushAuthorizationAllowButton");
    // Tokens arrive asynchronously after the allow button, so both are awaited together.
    ASSERT_TRUE(waitFor([&] { return manager().currentAPNSToken() && manager().currentFCMToken(); }));

    const QString deviceToken = *manager().currentAPNSToken();
    // The device token is the 32 bytes given to the messaging client as 64 lowercase hex digits,
    // registered as a production token.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(deviceToken).hasMatch())
        << deviceToken.toStdString();
    EXPECT_EQ(deviceToken, QString::fromLatin1(messaging().apnsToken().toHex()));
    EXPECT_EQ(messaging().apnsTokenType(), cloud::MessagingClient::APNSTokenType::Production);
    EXPECT_EQ(manager().currentFCMToken(), messaging().fcmToken());
    EXPECT_EQ(stored(kDeviceTokenKey), deviceToken);
    EXPECT_EQ(stored(kFCMTokenKey), *messaging().fcmToken());
    EXPECT_TRUE(QKNotificationManager::isRemoteNotificationEnabled());
    // Collects every "noti_status" entry in the analytics file; exactly one "YES" must appear
    // after registering with permission.
    const auto notiStatus = [&] {
        QStringList values;
        for (const QJsonObject& entry : cloud::Analytics::readEntries(services->analytics().filePath()))
            if (entry.value("name").toString() == "noti_status")
                values << entry.value("value").toString();
        return values;
    };
    ASSERT_TRUE(waitFor([&] { return !notiStatus().isEmpty(); }));
    EXPECT_EQ(notiStatus(), QStringList{"YES"});

    // In front: the banner shows and nothing opens until the person taps it.
    ASSERT_EQ(QGuiApplication::applicationState(), Qt::ApplicationActive);
    // The platform's own state is also set to Active, so a delivery in front shows a banner and
    // waits for its tap rather than opening the link.
    Application::changeState(Application::State::Active);
    push().deliver(promotion());
    ASSERT_TRUE(waitFor([&] { return find<QWidget>("notificationBanner") != nullptr; }));
    EXPECT_TRUE(UrlOpener::openedUrls().isEmpty());
    tap(find<QWidget>("notificationBanner"));
    ASSERT_TRUE(waitFor([&] { return !UrlOpener::openedUrls().isEmpty(); }));
    EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>{kPromoteURL});
}

// Enabled needs configured services, a registration and at least one allowed notification kind;
// each check removes one of these.
TEST_F(PushManagerTest, RemoteNotificationsAreEnabledOnlyWhenRegisteredAndAllowed) {
    cloud::CloudServices::resetShared();
    EXPECT_FALSE(QKNotificationManager::isRemoteNotificationEnabled()); // no services at all
    services = &cloud::CloudServices::configure(withAppRules());
    EXPECT_FALSE(QKNotificationManager::isRemoteNotificationEnabled()); // never asked

    manager().registerForPushNotifications();
    answerPrompt("pushAuthorizationDenyButton");
    // A refusal sends no event to wait for, so a short fixed wait gives any late registration time
    // to show.
    QTest::qWait(50);
    EXPECT_FALSE(push().isRegisteredForRemoteNotifications()); // a refusal registers nothing
    EXPECT_FALSE(manager().currentAPNSToken());
    EXPECT_FALSE(QKNotificationManager::isRemoteNotificationEnabled());

    // Registering directly skips the prompt, so the device is registered while the earlier refusal
    // still allows no kind.
    push().registerForRemoteNotifications();
    ASSERT_TRUE(waitFor([&] { return push().isRegisteredForRemoteNotifications(); }));
    EXPECT_FALSE(QKNotificationManager::isRemoteNotificationEnabled()); // registered, but no kind allowed
}

TEST_F(PushManagerTest, DeviceTokenIsLowerCaseHexAndNeverLoggedInFull) {
    // Each byte becomes two lowercase hex digits with its leading zero kept: 00 AB 0F gives
    // "00ab0f". The raw bytes also go to the messaging client.
    manager().didRegisterForRemoteNotifications(QByteArray("\x00\xAB\x0F", 3));
    EXPECT_EQ(manager().currentAPNSToken(), "00ab0f");
    EXPECT_EQ(stored(kDeviceTokenKey), "00ab0f");
    EXPECT_EQ(messaging().apnsToken(), QByteArray("\x00\xAB\x0F", 3));

    // 32 bytes, so the token is 64 hex digits.
    const QByteArray bytes = QByteArray::fromHex("0123456789abcdeffedcba9876543210"
                                                 "0f1e2d3c4b5a69788796a5b4c3d2e1f0");
    const QString token = QString::fromLatin1(bytes.toHex());
    manager().didRegisterForRemoteNotifications(bytes);
    EXPECT_EQ(manager().currentAPNSToken(), token);
    // Each of the two registrations logs one line with this prefix, and no log line may contain
    // the token from its ninth digit on.
    EXPECT_EQ(home.logLines().filter("New APNS Token - PRODUCT: ").size(), 2);
    EXPECT_TRUE(home.logLines().filter(token.mid(8)).isEmpty()) << home.logLines().join('\n').toStdString();

    // An empty token is kept in memory only.
    manager().didRegisterForRemoteNotifications(QByteArray());
    // An empty token replaces the one in memory with "" but leaves the stored token as it was.
    EXPECT_EQ(manager().currentAPNSToken(), "");
    EXPECT_EQ(stored(kDeviceTokenKey), token);
}

TEST_F(PushManagerTest, StoredTokensComeBackAfterARestartAndBlankOnesAreNotStored) {
    const QByteArray bytes = QByteArray::fromHex("00ab0f10");
    manager().didRegisterForRemoteNotifications(bytes);
    manager().didReceiveFCMToken(QStringLiteral("cXk1:APA91b-token"));
    // A blank FCM token is kept in memory but not stored, and std::nullopt clears only memory; the
    // store still holds the last real token.
    manager().didReceiveFCMToken(QStringLiteral("   "));
    EXPECT_EQ(manager().currentFCMToken(), "   ");
    EXPECT_EQ(stored(kFCMTokenKey), "cXk1:APA91b-token");
    manager().didReceiveFCMToken(std::nullopt);
    EXPECT_EQ(manager().currentFCMToken(), std::nullopt);

    // A new manager reads both tokens back from the store: "00ab0f10" and the last non-blank FCM
    // token.
    QRVNotificationManager::resetShared(); // a restart, before the messaging client reports anything
    EXPECT_EQ(manager().currentAPNSToken(), "00ab0f10");
    EXPECT_EQ(manager().currentFCMToken(), "cXk1:APA91b-token");

    // A blank string, a null string and a number stored under either key all load as no token.
    const QVariant unusable[] = {QStringLiteral("  "), QString(), qint64(42)};
    for (const QVariant& value : unusable) {
        SCOPED_TRACE(value.toString().toStdString());
        platform::UserDefaults::standard().setValue(kDeviceTokenKey, value);
        platform::UserDefaults::standard().setValue(kFCMTokenKey, value);
        QRVNotificationManager::resetShared();
        EXPECT_EQ(manager().currentAPNSToken(), std::nullopt);
        EXPECT_EQ(manager().currentFCMToken(), std::nullopt);
    }
}
