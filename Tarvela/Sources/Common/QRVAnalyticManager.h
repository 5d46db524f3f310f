#pragma once

#include "Data/QRVLicenseType.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/Ads/TrackingAuthorization.h"

#include <QString>

#include <optional>

// The analytics user properties the program sets, so that every caller sends the same names and values, and
// the events of QRVGAIEventName. Holds no state; without configured cloud services nothing is sent.
class QRVAnalyticManager {
public:
    static inline const QString kLicenseTypeProperty = QStringLiteral("license_type");
    static inline const QString kNotificationStatusProperty = QStringLiteral("noti_status");
    static inline const QString kTrackingAuthorizationStatusProperty = QStringLiteral("att_auth_status");

    // The licence's short name; no licence leaves the property as it was.
    static void setLicenseType(std::optional<QRVLicenseType> license);
    // "YES" or "NO".
    static void setNotificationStatus(bool enabled);
    // "notDetermined", "restricted", "denied", "authorized", or "unknown" for a status the platform adds
    // later.
    static void setTrackingAuthorizationStatus(platform::ads::TrackingAuthorization::Status status);
    static QString trackingAuthorizationStatusText(platform::ads::TrackingAuthorization::Status status);
    // The event's text without parameters; nothing when the event has no text.
    static void logEvent(const QRVGAIEventName& event);

private:
    static void setUserProperty(const QString& value, const QString& name);
};
