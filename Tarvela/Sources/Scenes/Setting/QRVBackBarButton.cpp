/*
 * Styles a flat, borderless "‹" button at a fixed 32×44 size in the app blue, with a spoken
 * accessibility name. It takes no focus, so it never steals keyboard focus from the screen.
 * Whoever places it connects its tap.
 */
#include "Scenes/Setting/QRVBackBarButton.h"

#include "Common/QRVColor.h"
#include "Platform/UI/Font.h"

QRVBackBarButton::QRVBackBarButton(QWidget* parent) : platform::ui::Button(QStringLiteral("‹"), parent) {
    setObjectName(QStringLiteral("btnBack"));
    setAccessibleName(QStringLiteral("Quay lại"));
    setFont(platform::ui::Font::system(30));
    setFlat(true);
    setStyleSheet(QStringLiteral("border: none;"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(32, 44);
    platform::ui::setTextColor(this, QRVColor::appBlue());
}
