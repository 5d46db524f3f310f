/*
 * Shows a one-button alert over the given screen. The title is the reason for the alert, and
 * tapping OK opens sign-in from that screen.
 */
#include "Common/QRVSignInPrompt.h"

#include "Common/QRVGUIManager.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"

#include <QPointer>

void QRVSignInPrompt::present(platform::ui::ViewController* screen, const QString& title) {
    if (!screen)
        return;
    const QString ok = QStringLiteral("OK");
    auto alert = QRVGUIManager::alert_v2(title, std::nullopt, {{ok, ok}},
                                         [from = QPointer(screen)](const QKAlertV2Button&) {
                                             if (from)
                                                 QRVGUIManager::showSignIn(from);
                                         });
    screen->present(std::move(alert), true);
}
