#pragma once

#include "Platform/Cloud/NotificationSettings.h"

#include <QVariantMap>

#include <functional>

namespace platform::cloud {

// The app's side of the notification centre. Both handlers must call their completion.
class NotificationCenterDelegate {
public:
    virtual ~NotificationCenterDelegate() = default;

    // A notification arrived while the app is in front: answer how to present it.
    virtual void willPresentNotification(const QVariantMap& userInfo,
                                         std::function<void(NotificationSettings::Options)> completion) = 0;
    // The person tapped a notification.
    virtual void didReceiveNotificationResponse(const QVariantMap& userInfo,
                                                std::function<void()> completion) = 0;
};

} // namespace platform::cloud
