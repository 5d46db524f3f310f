#pragma once

#include <QIcon>
#include <QString>

namespace platform::ui {

// What a screen shows in the tab bar when it is one of the tabs.
struct TabBarItem {
    QString title;
    QIcon image;
    QIcon selectedImage; // empty: the image, tinted
};

} // namespace platform::ui
