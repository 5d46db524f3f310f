/*
 * Mirrors the platform's notification service: permission, device registration, badge and
 * delivery, with their state saved to one JSON file after each change. Permission requests,
 * registration, delivery and taps run as work posted to m_deferred, so their callbacks never run
 * inside the caller, and m_switches can make requests fail. Permission requests made while one
 * prompt is showing share it, and each waiting completion gets its answer. A delivered
 * notification goes first to the background callback; then it only updates the badge while the app
 * is inactive, or asks the delegate how to present it and shows a banner whose tap reaches the
 * delegate. Callbacks that may outlive the service hold a weak pointer to m_alive and do nothing
 * once it is gone.
 */
#include "Platform/Cloud/PushService.h"

#include "Platform/Cloud/NotificationBanner.h"
#include "Platform/Cloud/NotificationCenterDelegate.h"
#include "Platform/Cloud/RandomIdentifier.h"
#include "Platform/Cloud/ServiceDialog.h"
#include "Platform/Foundation/Log.h"

#include <QGuiApplication>
#include <QJsonObject>

namespace platform::cloud {

namespace {

// 32 raw bytes, stored as 64 hex characters; a stored token of any other length is discarded on
// load.
constexpr int kDeviceTokenBytes = 32;
// Button indices in the order passed to ServiceDialog; a negative button means no answer.
constexpr int kDenyButton = 0;
constexpr int kAllowButton = 1;

QString statusName(NotificationSettings::AuthorizationStatus status) {
    switch (status) {
    case NotificationSettings::AuthorizationStatus::Denied:
        return QStringLiteral("denied");
    case NotificationSettings::AuthorizationStatus::Authorized:
        return QStringLiteral("authorized");
    case NotificationSettings::AuthorizationStatus::NotDetermined:
        break;
    }
    // NotDetermined, and any value not handled above, share this name, which load treats as
    // neither authorised nor denied.
    return QStringLiteral("notDetermined");
}

bool isApplicationActive() {
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

} // namespace

PushService::PushService(QString stateFile) : m_file(std::move(stateFile)) {
    load();
}

PushService::~PushService() {
    // The prompt and the banner belong to the window, but nothing would answer them any more.
    if (m_prompt)
        QObject::disconnect(m_prompt, nullptr, &m_context, nullptr);
    // The prompt is disconnected first, so a finished signal from it during deletion cannot reach
    // answerPrompt.
    delete m_prompt;
    delete m_banner;
}

void PushService::load() {
    const QJsonObject state = m_file.read();
    const QString status = state.value("authorizationStatus").toString();
    if (status == statusName(AuthorizationStatus::Authorized)) {
        m_settings.authorizationStatus = AuthorizationStatus::Authorized;
        // Stored kinds are masked to the three known bits: a stored 15 loads as 7.
        m_settings.types =
            state.value("types").toInt() &
            (NotificationSettings::Badge | NotificationSettings::Sound | NotificationSettings::Alert);
    } else if (status == statusName(AuthorizationStatus::Denied)) {
        m_settings.authorizationStatus = AuthorizationStatus::Denied;
    }
    const auto token = QByteArray::fromHex(state.value("deviceToken").toString().toLatin1());
    if (token.size() == kDeviceTokenBytes)
        m_deviceToken = token;
    // Registered only with a valid token, so a file saying "registered" beside a bad token loads
    // as unregistered.
    m_registered = state.value("registered").toBool() && !m_deviceToken.isEmpty();
    // A negative stored badge loads as 0.
    m_badge = qMax(0, state.value("badge").toInt());
}

bool PushService::save() const {
    const QJsonObject state{{"authorizationStatus", statusName(m_settings.authorizationStatus)},
                            {"types", m_settings.types},
                            {"deviceToken", QString::fromLatin1(m_deviceToken.toHex())},
                            {"registered", m_registered},
                            {"badge", m_badge}};
    if (m_file.write(state))
        return true;
    platform::log(QStringLiteral("Push: could not save ") + m_file.path());
    return false;
}

bool PushService::setAllowedInSettings(bool allowed) {
    // Restored if saving fails, so memory never claims a setting the file lacks.
    const NotificationSettings before = m_settings;
    m_settings = allowed ? NotificationSettings{AuthorizationStatus::Authorized,
                                                NotificationSettings::Badge | NotificationSettings::Sound |
                                                    NotificationSettings::Alert}
                         : NotificationSettings{AuthorizationStatus::Denied, 0};
    if (save())
        return true;
    m_settings = before;
    return false;
}

void PushService::requestAuthorization(Options options, AuthorizationCompletion completion) {
    m_deferred.post([this, options, completion = std::move(completion)] {
        // An injected failure answers this request with false and the failure.
        if (auto failure = m_switches.takeFailNext()) {
            if (completion)
                completion(false, failure);
            return;
        }
        // Once decided, the stored answer is returned without a prompt, and the options asked for
        // are ignored.
        if (m_settings.authorizationStatus != AuthorizationStatus::NotDetermined) {
            if (completion)
                completion(m_settings.authorizationStatus == AuthorizationStatus::Authorized, std::nullopt);
            return;
        }
        // Queued before the prompt check, so a request made while the prompt is showing gets its
        // answer.
        m_waiting.push_back(completion);
        if (m_prompt)
            return; // the prompt on screen answers every request made meanwhile
        QWidget* window = ServiceOverlay::hostWindow();
        if (!window) {
            platform::log(QStringLiteral("Push: no window to ask for notification permission in"));
            // -1 leaves the settings undecided and unsaved, and the waiting completions get false.
            answerPrompt(-1, options);
            return;
        }
        const QString app = QGuiApplication::applicationDisplayName();
        m_prompt = new ServiceDialog(
            window, QStringLiteral("“%1” muốn gửi thông báo cho bạn").arg(app),
            QStringLiteral("Thông báo có thể bao gồm cảnh báo, âm thanh và biểu tượng trên ứng dụng. "
                           "Bạn có thể thay đổi lựa chọn này trong Cài đặt."),
            {{QStringLiteral("Không cho phép"), QStringLiteral("pushAuthorizationDenyButton")},
             {QStringLiteral("Cho phép"), QStringLiteral("pushAuthorizationAllowButton"), true}});
        // m_context is the receiver, so the destructor can cut this connection.
        QObject::connect(m_prompt, &ServiceDialog::finished, &m_context,
                         [this, options](int button) { answerPrompt(button, options); });
    });
}

void PushService::answerPrompt(int button, Options options) {
    if (button == kAllowButton) {
        // The granted kinds are the options this prompt asked for, not all three.
        m_settings = {AuthorizationStatus::Authorized, options};
    } else if (button == kDenyButton) {
        m_settings = {AuthorizationStatus::Denied, 0};
    }
    if (button >= 0)
        save();
    // granted is read once, after the settings change; the queue is emptied before posting, so
    // each waiting completion is answered once.
    const bool granted = m_settings.authorizationStatus == AuthorizationStatus::Authorized;
    // The answer comes like the platform's: after the prompt has gone, never inside the tap.
    for (auto& completion : std::exchange(m_waiting, {}))
        m_deferred.post([completion = std::move(completion), granted] {
            if (completion)
                completion(granted, std::nullopt);
        });
}

void PushService::registerForRemoteNotifications() {
    m_deferred.post([this] {
        // An injected failure goes to the failure callback and changes no state.
        if (auto failure = m_switches.takeFailure()) {
            if (didFailToRegisterForRemoteNotifications)
                didFailToRegisterForRemoteNotifications(*failure);
            return;
        }
        // An existing token is reused, so registering again reports the same device token.
        if (m_deviceToken.isEmpty())
            m_deviceToken = RandomIdentifier::bytes(kDeviceTokenBytes);
        // Saved whether or not a callback is set, so the registration is remembered across
        // restarts.
        m_registered = true;
        save();
        if (didRegisterForRemoteNotifications)
            didRegisterForRemoteNotifications(m_deviceToken);
    });
}

void PushService::setApplicationIconBadgeNumber(int number) {
    // Negative numbers clamp to 0, and each change is saved at once.
    m_badge = qMax(0, number);
    save();
}

void PushService::applyBadge(const QVariantMap& userInfo) {
    // Only integer-typed badges count: a badge of 3.0 or "3" leaves the icon number as it is.
    const QVariant badge = userInfo.value(QStringLiteral("aps")).toMap().value(QStringLiteral("badge"));
    const bool whole = badge.typeId() == QMetaType::Int || badge.typeId() == QMetaType::LongLong ||
                       badge.typeId() == QMetaType::UInt || badge.typeId() == QMetaType::ULongLong;
    if (whole)
        setApplicationIconBadgeNumber(badge.toInt());
}

void PushService::deliver(const QVariantMap& userInfo) {
    m_deferred.post([this, userInfo] {
        // The background callback gets every notification, with or without permission, and its
        // fetch result is discarded.
        if (didReceiveRemoteNotification)
            didReceiveRemoteNotification(userInfo, [](FetchResult) {});
        // Without authorisation nothing is shown or counted, even if kinds were left stored.
        const Options allowed =
            m_settings.authorizationStatus == AuthorizationStatus::Authorized ? m_settings.types : 0;
        if (!isApplicationActive()) {
            // While inactive only the badge can change, and only when badges are allowed.
            if (allowed & NotificationSettings::Badge)
                applyBadge(userInfo);
            return; // it waits in the notification list until the person taps it
        }
        if (!m_delegate || !allowed)
            return;
        // The delegate may answer later: the weak pointer keeps a late answer from reaching a
        // destroyed service, and the answer is cut to what the person allowed, so asking for 7
        // with only Badge | Sound allowed presents 3.
        m_delegate->willPresentNotification(
            userInfo, [this, alive = std::weak_ptr<char>(m_alive), userInfo, allowed](Options options) {
                if (alive.lock())
                    present(userInfo, options & allowed);
            });
    });
}

void PushService::present(const QVariantMap& userInfo, Options options) {
    if (options & NotificationSettings::Badge)
        applyBadge(userInfo);
    if (!(options & NotificationSettings::Alert))
        return;
    QWidget* window = ServiceOverlay::hostWindow();
    if (!window)
        return;
    delete m_banner;
    // At most one banner is kept, and a new notification replaces it; its tap also goes through
    // the weak pointer, since the banner can outlive the service.
    m_banner =
        new NotificationBanner(window, userInfo, [this, alive = std::weak_ptr<char>(m_alive), userInfo] {
            if (alive.lock())
                tap(userInfo);
        });
}

void PushService::tap(const QVariantMap& userInfo) {
    m_deferred.post([this, userInfo] {
        // The window is brought forward before the delegate hears of the tap.
        if (QWidget* window = ServiceOverlay::hostWindow())
            window->activateWindow();
        // The completion passed to the delegate does nothing here.
        if (m_delegate)
            m_delegate->didReceiveNotificationResponse(userInfo, [] {});
    });
}

} // namespace platform::cloud
