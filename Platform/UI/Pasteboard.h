#pragma once

#include <QString>

namespace platform::ui {

// The general pasteboard: the desktop's clipboard.
class Pasteboard {
public:
    static void setString(const QString& text);
    static QString string();
};

} // namespace platform::ui
