#pragma once

#include "Platform/UI/AlertController.h"

#include <QString>

#include <optional>

// One button of an alert made by QKGUIManager::alert_v2: its title (absent: an empty button), the caller's
// key for it, and its look.
struct QKAlertV2Button {
    std::optional<QString> title;
    QString identify;
    platform::ui::AlertAction::Style style = platform::ui::AlertAction::Style::Default;
};
