#pragma once

#include "Platform/Cloud/DeferredWork.h"
#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Cloud/ServiceSwitches.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace platform::cloud {

class MessagingDelegate;

// The push-messaging client: the app's registration token with the messaging service. The token is
// issued once the platform's device token is known, kept across restarts, and reported to the delegate
// (again each time a delegate is set, as the client does at every start). Reports arrive later on the
// main loop. Offline, or on a failing call, no token is issued; the next device token tries again.
class MessagingClient {
public:
    enum class APNSTokenType { Unknown, Sandbox, Production };

    explicit MessagingClient(QString stateFile);
    MessagingClient(const MessagingClient&) = delete;
    MessagingClient& operator=(const MessagingClient&) = delete;

    // Not owned: the delegate outlives the client or is unset first.
    void setDelegate(MessagingDelegate* delegate);
    MessagingDelegate* delegate() const { return m_delegate; }

    void setAPNSToken(const QByteArray& deviceToken, APNSTokenType type);
    const QByteArray& apnsToken() const { return m_apnsToken; }
    APNSTokenType apnsTokenType() const { return m_apnsTokenType; }
    std::optional<QString> fcmToken() const;

    // The app tells the client that a message reached it (the client's delivery statistics).
    void appDidReceiveMessage(const QVariantMap& userInfo);
    int receivedMessageCount() const { return m_receivedMessages; }

    ServiceSwitches& switches() { return m_switches; }

private:
    void report();

    JsonStateFile m_file;
    QString m_token;
    QByteArray m_apnsToken;
    APNSTokenType m_apnsTokenType = APNSTokenType::Unknown;
    int m_receivedMessages = 0;
    MessagingDelegate* m_delegate = nullptr;
    ServiceSwitches m_switches;
    DeferredWork m_deferred;
};

} // namespace platform::cloud
