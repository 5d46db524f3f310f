#pragma once

#include "Platform/UI/InterfaceStyle.h"

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <optional>

class QLabel;

// The directory's pictures by their asset names, drawn in code so that they look the same everywhere: the
// yellow stars ("icon_star_full", "icon_star_half", "icon_start_empty"), the big blue rating stars
// ("icon_star_rate_fill", "icon_star_rate_half", "icon_star_rate_empty"), the avatar placeholder
// ("icon_avatar_placeholder") and the contact icons ("icon_phone", "icon_email", "icon_globe",
// "icon_location"). Each is drawn once, at kSize points square and three pixels a point; views scale it.
class QRVBusinessImage {
public:
    static constexpr qreal kSize = 48;

    // A null pixmap for a name it does not know.
    static QPixmap named(const QString& name);
    // Loads a listing's picture into the view, the placeholder showing until it arrives (and for an address
    // a cloud record may not point a picture at) in the view's look; a load still running for the view ends
    // first.
    static void showAvatar(QLabel* view, const std::optional<QUrl>& url);
    // The person placeholder of a listing without a picture, drawn for that look.
    static QPixmap avatarPlaceholder(platform::ui::InterfaceStyle style);
};
