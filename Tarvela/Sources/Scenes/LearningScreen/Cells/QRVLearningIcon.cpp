/*
 * Draws the learning-screen icons in code and caches them. named looks a name up in Qt's pixmap
 * cache and otherwise calls drawn. drawn sizes a transparent pixmap from pointSize at three device
 * pixels per point and picks the painter by prefix: names starting with icon_option_rect get a
 * rounded square with a mark chosen by suffix, and all other names get a coloured status mark.
 */
#include "Scenes/LearningScreen/Cells/QRVLearningIcon.h"

#include "Platform/UI/Color.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

using platform::ui::Color;
using platform::ui::InterfaceStyle;
using platform::ui::SystemColor;

namespace {

// Pixels per point: a 22-point icon becomes a 66 x 66 pixmap with device pixel ratio 3, which
// reports a device-independent size of 22 x 22.
constexpr qreal kScale = 3;

QColor systemColor(SystemColor role) {
    // Always takes the light variant; the cache key holds only the name, so a cached icon is never
    // redrawn for another look.
    return Color::system(role).resolved(InterfaceStyle::Light);
}

// A rounded square outline, with a mark inside for the picked, right, wrong and unanswered looks.
void drawOptionRect(QPainter& p, qreal s, const QString& name) {
    // Pen width and inset are both s/11, so the stroke stays inside the pixmap: for s = 22 the
    // line is 2 points wide and the box spans 2 to 20.
    const qreal line = s / 11;
    p.setPen(QPen(Qt::black, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    const QRectF box(line, line, s - 2 * line, s - 2 * line);
    p.drawRoundedRect(box, s / 5, s / 5);
    const QPointF c = box.center();
    const qreal r = s / 4;
    // Drawn in black because option icons are templates tinted where they are shown; a name ending
    // in none of these suffixes gets just the empty square.
    if (name.endsWith(QLatin1String("_dot"))) {
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(c, r * 0.8, r * 0.8);
    } else if (name.endsWith(QLatin1String("_check"))) {
        QPainterPath check;
        check.moveTo(c.x() - r, c.y());
        check.lineTo(c.x() - r * 0.25, c.y() + r * 0.75);
        check.lineTo(c.x() + r, c.y() - r * 0.75);
        p.drawPath(check);
    } else if (name.endsWith(QLatin1String("_cross"))) {
        p.drawLine(QPointF(c.x() - r * 0.8, c.y() - r * 0.8), QPointF(c.x() + r * 0.8, c.y() + r * 0.8));
        p.drawLine(QPointF(c.x() + r * 0.8, c.y() - r * 0.8), QPointF(c.x() - r * 0.8, c.y() + r * 0.8));
    } else if (name.endsWith(QLatin1String("_not_pick"))) {
        p.drawLine(QPointF(c.x() - r * 0.8, c.y()), QPointF(c.x() + r * 0.8, c.y()));
    }
}

// A filled disc or triangle with a white sign on it.
void drawStatusMark(QPainter& p, qreal s, const QString& name) {
    // For s = 22 the line is about 2.4 points wide, and r, about 4.9, sets the size of the white
    // sign.
    const qreal line = s / 9;
    // The half-point inset keeps the antialiased edge of the shape inside the pixmap.
    const QRectF box(0.5, 0.5, s - 1, s - 1);
    const QPointF c = box.center();
    const qreal r = s / 4.5;
    QPen white(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // Warning is tested first and returns early, so it takes precedence over the correct and fail
    // prefixes.
    if (name.startsWith(QLatin1String("icon_warning"))) {
        QPainterPath triangle;
        triangle.moveTo(c.x(), box.top());
        triangle.lineTo(box.right(), box.bottom());
        triangle.lineTo(box.left(), box.bottom());
        triangle.closeSubpath();
        p.fillPath(triangle, systemColor(SystemColor::SystemOrange));
        p.setPen(white);
        p.drawLine(QPointF(c.x(), c.y() - r * 0.4), QPointF(c.x(), c.y() + r * 0.9));
        // The exclamation dot sits 1.4 line widths above the triangle's base.
        p.drawPoint(QPointF(c.x(), box.bottom() - line * 1.4));
        return;
    }
    const bool correct = name.startsWith(QLatin1String("icon_correct"));
    const bool fail = name.startsWith(QLatin1String("icon_fail"));
    p.setPen(Qt::NoPen);
    // Red covers both fail and any other name, which gets the critical-question mark.
    p.setBrush(correct ? systemColor(SystemColor::SystemGreen) : systemColor(SystemColor::SystemRed));
    p.drawEllipse(box);
    p.setPen(white);
    if (correct) {
        QPainterPath check;
        check.moveTo(c.x() - r, c.y());
        check.lineTo(c.x() - r * 0.25, c.y() + r * 0.75);
        check.lineTo(c.x() + r, c.y() - r * 0.75);
        // Clears the disc's brush so that the open check path is stroked, not filled.
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
    } else if (fail) {
        p.drawLine(QPointF(c.x() - r * 0.8, c.y() - r * 0.8), QPointF(c.x() + r * 0.8, c.y() + r * 0.8));
        p.drawLine(QPointF(c.x() + r * 0.8, c.y() - r * 0.8), QPointF(c.x() - r * 0.8, c.y() + r * 0.8));
    } else { // the critical-question mark
        p.drawLine(QPointF(c.x(), c.y() - r * 1.2), QPointF(c.x(), c.y() + r * 0.3));
        p.drawPoint(QPointF(c.x(), c.y() + r * 1.2));
    }
}

QPixmap drawn(const QString& name) {
    const qreal s = QRVLearningIcon::pointSize(name);
    // int() truncates, but the sizes pointSize returns (14, 16, 20, 22) times 3 are all whole
    // numbers.
    QPixmap pm(QSize(int(s * kScale), int(s * kScale)));
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(kScale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (name.startsWith(QLatin1String("icon_option_rect")))
        drawOptionRect(p, s, name);
    else
        drawStatusMark(p, s, name);
    return pm;
}

} // namespace

qreal QRVLearningIcon::pointSize(const QString& name) {
    // Only this suffix is matched case-insensitively; _small and _Medium must match case exactly,
    // and any other name falls back to 22 points.
    if (name.endsWith(QLatin1String("_verySmall"), Qt::CaseInsensitive))
        return 14;
    if (name.endsWith(QLatin1String("_small")))
        return 16;
    if (name.endsWith(QLatin1String("_Medium")))
        return 20;
    return 22;
}

QPixmap QRVLearningIcon::named(const QString& name) {
    // Qt's pixmap cache, not a static container: pixmaps must go before the application does.
    const QString key = QStringLiteral("learningIcon:") + name;
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = drawn(name);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}
