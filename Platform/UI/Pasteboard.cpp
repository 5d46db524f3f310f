/*
 * Wraps the application clipboard: with no clipboard, setting does nothing and reading gives an
 * empty string. copyAddress also confirms the copy with an alert presented from the given screen,
 * else from the key window's top screen.
 */
#include "Platform/UI/Pasteboard.h"

#include "Platform/UI/AlertController.h"
#include "Platform/UI/ViewController.h"
#include "Platform/UI/Window.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::ui {

void Pasteboard::setString(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

void Pasteboard::copyAddress(const QString& address, ViewController* from) {
    setString(address);
    if (!from) {
        const Window* window = Window::keyWindow();
        from = window ? window->topMostViewController() : nullptr;
    }
    // With no screen to present from, the address is still copied but no alert appears.
    if (!from)
        return;
    auto alert =
        std::make_unique<AlertController>(kAddressCopied, std::nullopt, AlertController::Style::Alert);
    alert->addAction({QStringLiteral("OK"), AlertAction::Style::Default, {}});
    from->present(std::move(alert), true);
}

QString Pasteboard::string() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace platform::ui
