/*
 * Turns an optional cloud error into the text the moderation screens show, and presents the
 * "Failed" alert with it.
 */
#include "Scenes/Admin/QRVAdminFailedAlert.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "QKKit/Manager/QKAlertV2Button.h"
#include "QKKit/Manager/QKGUIManager.h"

QString QRVAdminFailedAlert::reason(const std::optional<platform::cloud::CloudError>& error) {
    // An error with an empty description gets the general sentence, so the alert never shows an
    // empty message.
    if (error && !error->localizedDescription().isEmpty())
        return error->localizedDescription();
    return QStringLiteral("The service did not accept the change.");
}

QString QRVAdminFailedAlert::readFailureReason(const std::optional<platform::cloud::CloudError>& error) {
    // Unlike reason, no error or an empty description gives an empty string here.
    return error ? error->localizedDescription() : QString();
}

void QRVAdminFailedAlert::present(platform::ui::ViewController* screen,
                                  const std::optional<platform::cloud::CloudError>& error) {
    // Without a screen, the alert is not shown.
    if (!screen)
        return;
    screen->present(
        QKGUIManager::alert_v2(kTitle, reason(error), {QKAlertV2Button{QStringLiteral("OK"), "ok"}}, {}),
        true);
}
