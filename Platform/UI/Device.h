#pragma once

#include <QString>

namespace platform::ui {

// The device the app runs on, in the phone's terms.
class Device {
public:
    // UUID text in upper case, made on first use and kept under the home folder, so that it stays the same
    // across launches of this installation; absent (empty) when it can be neither read nor kept.
    static QString identifierForVendor();
};

} // namespace platform::ui
