/*
 * Draws the app's star, contact and avatar-placeholder icons with QPainter at three times their
 * point size and caches each by name for the life of the process. named draws on the first request
 * for a name; names outside the known set give a null pixmap, which is cached too.
 * avatarPlaceholder keeps a separate drawing for the dark look, and showAvatar hands an avatar
 * address to the shared image loader together with that placeholder.
 */
#include "CustomUI/View/QRVBusinessImage.h"

#include "Managers/QRVDataProviderManager.h"
#include "Platform/Net/ImageLoader.h"
#include "Platform/UI/Color.h"

#include <QHash>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

// Pixels per point: each pixmap is kSize·3 pixels wide and is marked with ratio 3 so it shows at
// kSize points.
constexpr qreal kScale = 3;
constexpr qreal kSize = QRVBusinessImage::kSize;

// Yellow for the plain star icons, blue for the rate ones, grey for the unfilled part of either.
const QColor kStarYellow(0xFF, 0xB8, 0x1C);
const QColor kStarBlue(0x2F, 0x7C, 0xF6);
const QColor kStarEmpty(0xC9, 0xCD, 0xD3);
const QColor kContactBlue(0x1E, 0x78, 0xD8);

// Ten points alternating between the outer radius and 0.47 of it, 36° apart from −90°, so the
// first tip points straight up.
QPainterPath starPath(QPointF centre, qreal radius) {
    QPainterPath path;
    for (int i = 0; i < 10; ++i) {
        const qreal r = i % 2 == 0 ? radius : radius * 0.47;
        const qreal angle = qDegreesToRadians(-90.0 + i * 36.0);
        const QPointF point(centre.x() + r * std::cos(angle), centre.y() + r * std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

enum class Fill { full, half, empty };

void drawStar(QPainter& p, const QColor& colour, Fill fill) {
    // The centre sits 1.5 below the middle and the radius is 1.5 under half the size, so the top
    // tip is at y 3 for any size.
    const QPainterPath star = starPath(QPointF(kSize / 2, kSize / 2 + 1.5), kSize / 2 - 1.5);
    p.setPen(Qt::NoPen);
    // Full stars take a single fill; half and empty ones are filled grey first, and a half one is
    // then filled again in colour, clipped to its left half.
    p.setBrush(fill == Fill::full ? colour : kStarEmpty);
    p.drawPath(star);
    if (fill == Fill::half) {
        p.save();
        p.setClipRect(QRectF(0, 0, kSize / 2, kSize));
        p.setBrush(colour);
        p.drawPath(star);
        p.restore();
    }
}

// The placeholder's ground and figure in each look.
const platform::ui::Color kPlaceholderGround(QColor(0xC7, 0xCC, 0xD3), QColor(0x48, 0x48, 0x4A));
// White figure on the light ground, mid grey on the dark one.
const platform::ui::Color kPlaceholderFigure(QColor(Qt::white), QColor(0x8E, 0x8E, 0x93));

// Clips to a full-size circle, fills the ground, then draws a head of radius 0.18·s at 0.39·s down
// and a body ellipse from 0.64·s to 1.24·s whose lower part the clip cuts off.
void drawAvatarPlaceholder(QPainter& p, platform::ui::InterfaceStyle style) {
    const qreal s = kSize;
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, s, s));
    p.setClipPath(circle);
    p.fillRect(QRectF(0, 0, s, s), kPlaceholderGround.resolved(style));
    p.setPen(Qt::NoPen);
    p.setBrush(kPlaceholderFigure.resolved(style));
    p.drawEllipse(QPointF(s / 2, s * 0.39), s * 0.18, s * 0.18);
    p.drawEllipse(QRectF(s * 0.18, s * 0.64, s * 0.64, s * 0.6));
}

void drawContact(QPainter& p, const QString& name) {
    const qreal s = kSize;
    // Stroke a twelfth of the size, with round caps and joins and no fill, shared by every contact
    // glyph.
    QPen pen(kContactBlue, s / 12, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (name == QLatin1String("icon_phone")) {
        // A handset, tilted.
        QPainterPath handset;
        handset.moveTo(s * 0.22, s * 0.14);
        handset.lineTo(s * 0.36, s * 0.14);
        handset.lineTo(s * 0.42, s * 0.32);
        handset.lineTo(s * 0.33, s * 0.40);
        handset.cubicTo(s * 0.40, s * 0.53, s * 0.47, s * 0.60, s * 0.60, s * 0.67);
        handset.lineTo(s * 0.68, s * 0.58);
        handset.lineTo(s * 0.86, s * 0.64);
        handset.lineTo(s * 0.86, s * 0.78);
        handset.cubicTo(s * 0.86, s * 0.84, s * 0.82, s * 0.88, s * 0.76, s * 0.88);
        handset.cubicTo(s * 0.42, s * 0.86, s * 0.14, s * 0.58, s * 0.12, s * 0.24);
        handset.cubicTo(s * 0.12, s * 0.18, s * 0.16, s * 0.14, s * 0.22, s * 0.14);
        p.drawPath(handset);
    } else if (name == QLatin1String("icon_email")) {
        p.drawRoundedRect(QRectF(s * 0.12, s * 0.24, s * 0.76, s * 0.52), s * 0.06, s * 0.06);
        QPainterPath flap;
        flap.moveTo(s * 0.14, s * 0.28);
        flap.lineTo(s * 0.5, s * 0.54);
        flap.lineTo(s * 0.86, s * 0.28);
        p.drawPath(flap);
    } else if (name == QLatin1String("icon_globe")) {
        const QRectF ball(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
        p.drawEllipse(ball);
        p.drawEllipse(QRectF(s * 0.32, s * 0.12, s * 0.36, s * 0.76));
        p.drawLine(QPointF(s * 0.12, s * 0.5), QPointF(s * 0.88, s * 0.5));
        p.drawLine(QPointF(s * 0.2, s * 0.3), QPointF(s * 0.8, s * 0.3));
        p.drawLine(QPointF(s * 0.2, s * 0.7), QPointF(s * 0.8, s * 0.7));
    } else { // icon_location
        QPainterPath pin;
        pin.moveTo(s * 0.5, s * 0.9);
        pin.cubicTo(s * 0.3, s * 0.66, s * 0.2, s * 0.52, s * 0.2, s * 0.4);
        // The upper half of a circle of diameter 0.6·s, from its left side over to its right,
        // joining the two curves that meet at the tip 0.9·s down.
        pin.arcTo(QRectF(s * 0.2, s * 0.1, s * 0.6, s * 0.6), 180, -180);
        pin.cubicTo(s * 0.8, s * 0.52, s * 0.7, s * 0.66, s * 0.5, s * 0.9);
        p.drawPath(pin);
        p.drawEllipse(QPointF(s * 0.5, s * 0.4), s * 0.1, s * 0.1);
    }
}

QPixmap draw(const QString& name) {
    static const QStringList contacts = {QStringLiteral("icon_phone"), QStringLiteral("icon_email"),
                                         QStringLiteral("icon_globe"), QStringLiteral("icon_location")};
    // Names outside this set return a null pixmap before any painting.
    const bool known = name == QLatin1String("icon_star_full") || name == QLatin1String("icon_star_half") ||
                       name == QLatin1String("icon_start_empty") ||
                       name.startsWith(QLatin1String("icon_star_rate_")) ||
                       name == QLatin1String("icon_avatar_placeholder") || contacts.contains(name);
    if (!known)
        return {};
    // Painted at three times the pixel size under a matching scale, so the drawing code works in
    // points.
    QPixmap pixmap(int(kSize * kScale), int(kSize * kScale));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kScale, kScale);
    if (name == QLatin1String("icon_star_full"))
        drawStar(p, kStarYellow, Fill::full);
    else if (name == QLatin1String("icon_star_half"))
        drawStar(p, kStarYellow, Fill::half);
    else if (name == QLatin1String("icon_start_empty"))
        drawStar(p, kStarYellow, Fill::empty);
    else if (name == QLatin1String("icon_star_rate_fill"))
        drawStar(p, kStarBlue, Fill::full);
    else if (name == QLatin1String("icon_star_rate_half"))
        drawStar(p, kStarBlue, Fill::half);
    else if (name == QLatin1String("icon_star_rate_empty"))
        drawStar(p, kStarBlue, Fill::empty);
    else if (name == QLatin1String("icon_avatar_placeholder"))
        drawAvatarPlaceholder(p, platform::ui::InterfaceStyle::Light);
    else
        drawContact(p, name);
    p.end();
    // Marks the pixmap as high-density so it displays at kSize points, not three times that.
    pixmap.setDevicePixelRatio(kScale);
    return pixmap;
}

} // namespace

// Each name is drawn once; a null result is stored too, so an unknown name is not drawn again.
QPixmap QRVBusinessImage::named(const QString& name) {
    static QHash<QString, QPixmap> drawn;
    auto it = drawn.find(name);
    if (it == drawn.end())
        it = drawn.insert(name, draw(name));
    return *it;
}

// Any look but dark uses the cached named icon; the dark drawing is made once into its own static.
QPixmap QRVBusinessImage::avatarPlaceholder(platform::ui::InterfaceStyle style) {
    if (style != platform::ui::InterfaceStyle::Dark)
        return named(QStringLiteral("icon_avatar_placeholder"));
    static const QPixmap dark = [] {
        QPixmap pixmap(int(kSize * kScale), int(kSize * kScale));
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(kScale, kScale);
        drawAvatarPlaceholder(p, platform::ui::InterfaceStyle::Dark);
        p.end();
        pixmap.setDevicePixelRatio(kScale);
        return pixmap;
    }();
    return dark;
}

// Cancels any load still pending for this label before starting a new one; addresses that
// isPictureAddress rejects are passed as none, and the placeholder follows the label's effective
// look.
void QRVBusinessImage::showAvatar(QLabel* view, const std::optional<QUrl>& url) {
    platform::net::ImageLoader& loader = platform::net::ImageLoader::shared();
    loader.cancel(view);
    loader.setImage(view, QRVDataProviderManager::isPictureAddress(url) ? url : std::nullopt,
                    avatarPlaceholder(platform::ui::effectiveInterfaceStyle(view)),
                    platform::net::ImageLoader::RefreshCached);
}
