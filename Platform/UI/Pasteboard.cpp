#include "Platform/UI/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform::ui {

void Pasteboard::setString(const QString& text) {
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
}

QString Pasteboard::string() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

} // namespace platform::ui
