#pragma once

#include <QString>

namespace platform::cloud {

// The app's side of the push-messaging client.
class MessagingDelegate {
public:
    virtual ~MessagingDelegate() = default;
    // The client's registration token, at start and whenever a new one is issued.
    virtual void didReceiveRegistrationToken(const QString& token) = 0;
};

} // namespace platform::cloud
