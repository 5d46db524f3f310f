#pragma once

#include "Platform/UI/InterfaceStyle.h"

// The light or dark look the learner chose. The stored setting is the only state: reading answers it,
// writing applies it to the key window at once and stores it for the next launch.
class QRVThemeManager {
public:
    static QRVThemeManager& shared();

    // A stored value other than 0, 1 or 2 reads as following the system.
    platform::ui::InterfaceStyle userInterfaceStyle() const;
    void setUserInterfaceStyle(platform::ui::InterfaceStyle style);

private:
    QRVThemeManager() = default;
};
