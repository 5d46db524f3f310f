#pragma once

#include <QString>

namespace platform::ui {

class ViewController;

// The general pasteboard: the desktop's clipboard.
class Pasteboard {
public:
    static inline const QString kAddressCopied = QStringLiteral("Đã sao chép địa chỉ");

    static void setString(const QString& text);
    static QString string();
    // Copies an address and tells the person so: an alert with kAddressCopied and "OK", presented from the
    // screen, else from the key window's top screen.
    static void copyAddress(const QString& address, ViewController* from = nullptr);
};

} // namespace platform::ui
