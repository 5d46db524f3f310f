/*
 * Sets a navigation bar's title colour and font by editing a copy of its appearance and setting
 * that copy back; a null bar is ignored.
 */
#include "Common/QRVNavigationBarExtensions.h"

#include "Platform/UI/NavigationBar.h"

void QRVNavigationBarExtensions::applyTitleAttributes(platform::ui::NavigationBar* bar,
                                                      const std::optional<QFont>& font,
                                                      const std::optional<platform::ui::Color>& color) {
    if (!bar)
        return;
    platform::ui::NavigationBarAppearance appearance = bar->appearance();
    // Both fields are assigned even when nullopt, which clears whatever the bar held before.
    appearance.titleColor = color;
    appearance.titleFont = font;
    bar->setAppearance(appearance);
}
