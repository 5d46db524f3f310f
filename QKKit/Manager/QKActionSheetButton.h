#pragma once

#include "Platform/UI/AlertController.h"

#include <QString>

#include <optional>

// One button of an action sheet made by QKGUIManager::actionSheet_v2: its title (absent: an empty button),
// the caller's key for it, and its look.
struct QKActionSheetButton {
    std::optional<QString> title;
    QString identify;
    platform::ui::AlertAction::Style style = platform::ui::AlertAction::Style::Default;
};
