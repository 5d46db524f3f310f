#pragma once

namespace platform::ui {

// Light or dark look. The raw values are those the settings store keeps (0 follows the system).
enum class InterfaceStyle { Unspecified = 0, Light = 1, Dark = 2 };

} // namespace platform::ui
