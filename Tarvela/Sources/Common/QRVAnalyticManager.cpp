/*
 * Sends analytics events and user properties through the shared cloud services, if there are any.
 * Every setter funnels into setUserProperty, which does nothing when no services exist. The
 * property names are fixed constants, so callers cannot send differing keys. No state is kept
 * between calls.
 */
#include "Common/QRVAnalyticManager.h"

#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"

using Status = platform::ads::TrackingAuthorization::Status;

void QRVAnalyticManager::logEvent(const QRVGAIEventName& event) {
    platform::cloud::CloudServices* services = platform::cloud::CloudServices::shared();
    const std::optional<QString> name = event.eventName();
    // Both the services and the event's text are needed; missing either drops the event silently.
    if (services && name)
        services->analytics().logEvent(*name);
}

void QRVAnalyticManager::setLicenseType(std::optional<QRVLicenseType> license) {
    // Without a licence nothing is sent, so the last value sent stays as it was.
    if (license)
        setUserProperty(license->shortName(), kLicenseTypeProperty);
}

void QRVAnalyticManager::setNotificationStatus(bool enabled) {
    setUserProperty(enabled ? QStringLiteral("YES") : QStringLiteral("NO"), kNotificationStatusProperty);
}

void QRVAnalyticManager::setTrackingAuthorizationStatus(Status status) {
    setUserProperty(trackingAuthorizationStatusText(status), kTrackingAuthorizationStatusProperty);
}

// Every listed status returns inside the switch. The final return is reached only by a value
// outside those four.
QString QRVAnalyticManager::trackingAuthorizationStatusText(Status status) {
    switch (status) {
    case Status::NotDetermined:
        return QStringLiteral("notDetermined");
    case Status::Restricted:
        return QStringLiteral("restricted");
    case Status::Denied:
        return QStringLiteral("denied");
    case Status::Authorized:
        return QStringLiteral("authorized");
    }
    return QStringLiteral("unknown");
}

void QRVAnalyticManager::setUserProperty(const QString& value, const QString& name) {
    if (auto* services = platform::cloud::CloudServices::shared())
        services->analytics().setUserProperty(value, name);
}
