/*
 * Reads and writes the interface style through the stored configuration setting. The style is kept
 * as the enum's integer, and reading maps that integer back to the enum.
 */
#include "Common/QRVThemeManager.h"

#include "Data/QRVConfigurationManager.h"
#include "Platform/UI/Window.h"

using platform::ui::InterfaceStyle;

QRVThemeManager& QRVThemeManager::shared() {
    static QRVThemeManager instance;
    return instance;
}

InterfaceStyle QRVThemeManager::userInterfaceStyle() const {
    // Each case compares with the enum cast to the stored type, so the mapping follows whatever
    // numbers the enum uses. Any other stored number falls through to Unspecified.
    switch (QRVConfigurationManager::settingUserInterfaceStyle()) {
    case qint64(InterfaceStyle::Light):
        return InterfaceStyle::Light;
    case qint64(InterfaceStyle::Dark):
        return InterfaceStyle::Dark;
    default:
        return InterfaceStyle::Unspecified;
    }
}

void QRVThemeManager::setUserInterfaceStyle(InterfaceStyle style) {
    // Before the first window exists (early launch) there is nothing to restyle; the setting still counts.
    if (platform::ui::Window* window = platform::ui::Window::keyWindow())
        window->setOverrideInterfaceStyle(style);
    // Stored in the same integer form that the reader compares against.
    QRVConfigurationManager::setSettingUserInterfaceStyle(qint64(style));
}
