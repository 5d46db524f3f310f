#pragma once

#include "Platform/UI/Color.h"

#include <QFont>

#include <optional>

namespace platform::ui {
class NavigationBar;
}

// The program's additions to the navigation bar.
class QRVNavigationBarExtensions {
public:
    // Replaces the bar's own title attributes with the given ones; with neither, the bar's own attributes
    // become empty (the shared appearance shows through).
    static void applyTitleAttributes(platform::ui::NavigationBar* bar, const std::optional<QFont>& font,
                                     const std::optional<platform::ui::Color>& color);
};
