/*
 * Draws the dashboard's pictures in code instead of loading files. named() sends the banner's name
 * to banner3BuocOnThi, which paints it afresh at a fixed size on every call, and sends the nine
 * known icon names to drawIcon, whose result is kept in Qt's pixmap cache under a prefixed key.
 * Any other name gives an empty pixmap. Every picture is painted on a canvas three times its
 * logical size with a device pixel ratio of 3, so callers lay it out in logical units. An icon is
 * a rounded square with a vertical two-colour gradient and a white line symbol, both chosen by the
 * same name.
 */
#include "Scenes/Dashboard/QRVDashboardImage.h"

#include "Platform/UI/Font.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

using platform::ui::Font;

namespace {

// Device pixels per logical pixel on every canvas, whatever the screen's own ratio is.
constexpr qreal kScale = 3;

// Each side is rounded up so a fractional logical size loses no pixel: the 358×89.5 banner gets
// 1074×269 device pixels, since 268.5 is ceiled. The transparent fill keeps the area outside the
// rounded corners clear. The pixel ratio lets painters use logical coordinates.
QPixmap canvas(QSizeF size) {
    QPixmap pm(QSize(int(std::ceil(size.width() * kScale)), int(std::ceil(size.height() * kScale))));
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(kScale);
    return pm;
}

struct IconLook {
    QColor top;
    QColor bottom;
};

// Gradient colours per category. Any name not tested here, icon_cat_all included, falls to the
// last pair.
IconLook lookFor(const QString& name) {
    if (name == QLatin1String("icon_cat_KhaiNiemQuyTac"))
        return {QColor(0x4F, 0x8D, 0xF7), QColor(0x2F, 0x5F, 0xD0)};
    if (name == QLatin1String("icon_cat_NghiepVuVanTai"))
        return {QColor(0x8E, 0x6C, 0xF0), QColor(0x62, 0x45, 0xC8)};
    if (name == QLatin1String("icon_cat_VanHoaDaoDuc"))
        return {QColor(0xF7, 0x7F, 0xA8), QColor(0xD9, 0x4C, 0x7F)};
    if (name == QLatin1String("icon_cat_KyThuatLaiXe"))
        return {QColor(0x2E, 0xC4, 0xB6), QColor(0x16, 0x96, 0x8A)};
    if (name == QLatin1String("icon_cat_CauTaoSuaChua"))
        return {QColor(0x9A, 0xA5, 0xB1), QColor(0x6B, 0x77, 0x85)};
    if (name == QLatin1String("icon_cat_BienBao"))
        return {QColor(0xFF, 0xA7, 0x3A), QColor(0xE8, 0x7A, 0x0C)};
    if (name == QLatin1String("icon_cat_SaHinh"))
        return {QColor(0x5C, 0xC8, 0x5A), QColor(0x33, 0x9A, 0x36)};
    if (name == QLatin1String("icon_cat_SpecialQuestion"))
        return {QColor(0xFF, 0x5F, 0x57), QColor(0xD6, 0x2F, 0x2F)};
    return {QColor(0x3B, 0xA7, 0xF5), QColor(0x1E, 0x78, 0xD8)};
}

// A white symbol of the topic in a box of side s centred on c.
void drawSymbol(QPainter& p, const QString& name, QPointF c, qreal s) {
    // The stroke is a tenth of the box and r is half the box. Every shape below is given in
    // multiples of r from c, so it scales with s alone.
    const qreal line = s / 10;
    // Round caps and joins keep the stroke ends and corners soft at these thick widths.
    QPen pen(Qt::white, line, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal r = s / 2;
    if (name == QLatin1String("icon_cat_KhaiNiemQuyTac")) { // an open book
        QPainterPath book;
        book.moveTo(c.x(), c.y() - r * 0.55);
        book.quadTo(c.x() - r * 0.5, c.y() - r * 0.85, c.x() - r, c.y() - r * 0.55);
        book.lineTo(c.x() - r, c.y() + r * 0.6);
        book.quadTo(c.x() - r * 0.5, c.y() + r * 0.3, c.x(), c.y() + r * 0.6);
        book.quadTo(c.x() + r * 0.5, c.y() + r * 0.3, c.x() + r, c.y() + r * 0.6);
        book.lineTo(c.x() + r, c.y() - r * 0.55);
        book.quadTo(c.x() + r * 0.5, c.y() - r * 0.85, c.x(), c.y() - r * 0.55);
        book.lineTo(c.x(), c.y() + r * 0.6);
        p.drawPath(book);
    } else if (name == QLatin1String("icon_cat_NghiepVuVanTai")) { // a lorry
        p.drawRect(QRectF(c.x() - r, c.y() - r * 0.6, r * 1.2, r * 0.9));
        QPainterPath cab;
        cab.moveTo(c.x() + r * 0.2, c.y() - r * 0.2);
        cab.lineTo(c.x() + r * 0.7, c.y() - r * 0.2);
        cab.lineTo(c.x() + r, c.y() + r * 0.1);
        cab.lineTo(c.x() + r, c.y() + r * 0.3);
        cab.lineTo(c.x() + r * 0.2, c.y() + r * 0.3);
        p.drawPath(cab);
        // The wheels are filled but the body and cab stay outlines, because the brush is set only
        // after those are drawn.
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(c.x() - r * 0.55, c.y() + r * 0.55), r * 0.18, r * 0.18);
        p.drawEllipse(QPointF(c.x() + r * 0.6, c.y() + r * 0.55), r * 0.18, r * 0.18);
    } else if (name == QLatin1String("icon_cat_VanHoaDaoDuc")) { // a heart
        QPainterPath heart;
        heart.moveTo(c.x(), c.y() + r * 0.85);
        heart.cubicTo(c.x() - r * 1.3, c.y() - r * 0.1, c.x() - r * 0.6, c.y() - r * 1.1, c.x(),
                      c.y() - r * 0.4);
        heart.cubicTo(c.x() + r * 0.6, c.y() - r * 1.1, c.x() + r * 1.3, c.y() - r * 0.1, c.x(),
                      c.y() + r * 0.85);
        p.setBrush(Qt::white);
        p.drawPath(heart);
    } else if (name == QLatin1String("icon_cat_KyThuatLaiXe")) { // a steering wheel
        p.drawEllipse(c, r * 0.9, r * 0.9);
        p.drawEllipse(c, r * 0.2, r * 0.2);
        p.drawLine(QPointF(c.x() - r * 0.9, c.y()), QPointF(c.x() - r * 0.2, c.y()));
        p.drawLine(QPointF(c.x() + r * 0.2, c.y()), QPointF(c.x() + r * 0.9, c.y()));
        p.drawLine(QPointF(c.x(), c.y() + r * 0.2), QPointF(c.x(), c.y() + r * 0.9));
    } else if (name == QLatin1String("icon_cat_CauTaoSuaChua")) { // a spanner
        p.drawLine(QPointF(c.x() - r * 0.7, c.y() + r * 0.7), QPointF(c.x() + r * 0.2, c.y() - r * 0.2));
        // Angles are in sixteenths of a degree: the arc starts at 200° and sweeps 270°, leaving a
        // 90° gap as the jaw.
        p.drawArc(QRectF(c.x() - r * 0.05, c.y() - r * 0.95, r * 0.9, r * 0.9), 200 * 16, 270 * 16);
    } else if (name == QLatin1String("icon_cat_BienBao")) { // a round prohibition sign on a post
        p.drawLine(QPointF(c.x(), c.y() + r * 0.15), QPointF(c.x(), c.y() + r));
        p.drawEllipse(QPointF(c.x(), c.y() - r * 0.35), r * 0.6, r * 0.6);
        p.drawLine(QPointF(c.x() - r * 0.4, c.y() - r * 0.75), QPointF(c.x() + r * 0.4, c.y() + r * 0.05));
    } else if (name == QLatin1String("icon_cat_SaHinh")) { // a crossroads
        p.drawLine(QPointF(c.x() - r * 0.3, c.y() - r), QPointF(c.x() - r * 0.3, c.y() + r));
        p.drawLine(QPointF(c.x() + r * 0.3, c.y() - r), QPointF(c.x() + r * 0.3, c.y() + r));
        p.drawLine(QPointF(c.x() - r, c.y() - r * 0.3), QPointF(c.x() + r, c.y() - r * 0.3));
        p.drawLine(QPointF(c.x() - r, c.y() + r * 0.3), QPointF(c.x() + r, c.y() + r * 0.3));
    } else if (name == QLatin1String("icon_cat_SpecialQuestion")) { // a warning triangle
        QPainterPath triangle;
        triangle.moveTo(c.x(), c.y() - r * 0.9);
        triangle.lineTo(c.x() + r, c.y() + r * 0.8);
        triangle.lineTo(c.x() - r, c.y() + r * 0.8);
        triangle.closeSubpath();
        p.drawPath(triangle);
        p.drawLine(QPointF(c.x(), c.y() - r * 0.3), QPointF(c.x(), c.y() + r * 0.25));
        // With a round-cap pen a single point shows as a dot one stroke wide.
        p.drawPoint(QPointF(c.x(), c.y() + r * 0.55));
    } else { // every question: a stack of cards
        p.drawRoundedRect(QRectF(c.x() - r * 0.7, c.y() - r * 0.5, r * 1.4, r * 1.3), r * 0.15, r * 0.15);
        p.drawLine(QPointF(c.x() - r * 0.5, c.y() - r * 0.8), QPointF(c.x() + r * 0.5, c.y() - r * 0.8));
        p.drawLine(QPointF(c.x() - r * 0.35, c.y()), QPointF(c.x() + r * 0.35, c.y()));
        p.drawLine(QPointF(c.x() - r * 0.35, c.y() + r * 0.35), QPointF(c.x() + r * 0.15, c.y() + r * 0.35));
    }
}

// The background is drawn with no pen so the square has no outline. The symbol box is 52% of the
// side, centred.
QPixmap drawIcon(const QString& name) {
    const qreal s = QRVDashboardImage::kIconSize;
    QPixmap pm = canvas(QSizeF(s, s));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const IconLook look = lookFor(name);
    QLinearGradient fill(0, 0, 0, s);
    fill.setColorAt(0, look.top);
    fill.setColorAt(1, look.bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    // The corner radius is 26% of the side.
    p.drawRoundedRect(QRectF(0, 0, s, s), s * 0.26, s * 0.26);
    drawSymbol(p, name, QPointF(s / 2, s / 2), s * 0.52);
    return pm;
}

// The names named() will draw, built once on the first call. icon_cat_all is matched by neither
// lookFor nor drawSymbol, so it takes both defaults.
bool isIconName(const QString& name) {
    static const QStringList names = {QStringLiteral("icon_cat_KhaiNiemQuyTac"),
                                      QStringLiteral("icon_cat_NghiepVuVanTai"),
                                      QStringLiteral("icon_cat_VanHoaDaoDuc"),
                                      QStringLiteral("icon_cat_KyThuatLaiXe"),
                                      QStringLiteral("icon_cat_CauTaoSuaChua"),
                                      QStringLiteral("icon_cat_BienBao"),
                                      QStringLiteral("icon_cat_SaHinh"),
                                      QStringLiteral("icon_cat_SpecialQuestion"),
                                      QStringLiteral("icon_cat_all")};
    return names.contains(name);
}

} // namespace

QPixmap QRVDashboardImage::named(const QString& name) {
    // The banner is tested first and is never cached, so each call paints it again at 358×89.5.
    if (name == kBanner3BuocOnThi)
        return banner3BuocOnThi(QSizeF(358, 89.5));
    if (!isIconName(name))
        return {};
    // Qt's pixmap cache, not a static container: pixmaps must go before the application does.
    const QString key = QStringLiteral("dashboardImage:") + name;
    // The prefix keeps these keys apart from other users of the process-wide cache.
    QPixmap pm;
    // On a miss the icon is drawn and inserted. If the cache evicts it or refuses it, the next
    // call simply draws it again.
    if (!QPixmapCache::find(key, &pm)) {
        pm = drawIcon(name);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

QPixmap QRVDashboardImage::banner3BuocOnThi(QSizeF size) {
    QPixmap pm = canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(0, 0, size.width(), size.height());
    // A diagonal gradient, running from the top-left corner to the bottom-right one.
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, QColor(0x1E, 0x78, 0xD8));
    fill.setColorAt(1, QColor(0x16, 0xB5, 0xA6));
    // Rounded like the tile it shows in, with smooth corners of its own.
    QPainterPath shape;
    shape.addRoundedRect(box, 10, 10);
    p.setPen(Qt::NoPen);
    p.fillPath(shape, fill);

    // Three steps as numbered discs on the right.
    const qreal h = box.height();
    // Disc radius is 17% of the height, and 1.35 heights are kept on the right for the steps. At h
    // = 89.5 the disc is about 15.2 and stepsLeft = 358 − 120.8 = 237.2.
    const qreal disc = h * 0.17;
    const qreal stepsLeft = box.width() - h * 1.35;
    for (int i = 0; i < 3; ++i) {
        // Centres are 2.6 radii apart and each rises 0.12h, so the steps climb: y = 0.62h, 0.5h,
        // 0.38h. In the example x is about 252.4, 292.0 and 331.5, and the last disc ends near
        // 346.7, inside the 358 width.
        const QPointF c(stepsLeft + disc + i * disc * 2.6, h * 0.5 + (1 - i) * h * 0.12);
        if (i < 2) {
            // A dotted line runs to the next centre. It is drawn before both discs it joins, so
            // they cover its ends.
            p.setPen(QPen(QColor(255, 255, 255, 150), h * 0.025, Qt::DotLine, Qt::RoundCap));
            p.drawLine(c, QPointF(c.x() + disc * 2.6, c.y() - h * 0.12));
        }
        p.setPen(Qt::NoPen);
        // The last disc is opaque and the first two slightly see-through.
        p.setBrush(QColor(255, 255, 255, i == 2 ? 255 : 215));
        p.drawEllipse(c, disc, disc);
        p.setPen(QColor(0x1E, 0x78, 0xD8));
        // The number's font is 1.1 times the radius, centred in the disc's bounding square.
        p.setFont(Font::system(disc * 1.1, Font::Weight::Bold));
        p.drawText(QRectF(c.x() - disc, c.y() - disc, disc * 2, disc * 2), Qt::AlignCenter,
                   QString::number(i + 1));
    }

    // The text column runs from 0.2h to where the steps begin, so long text cannot overlap the
    // discs. Its three lines sit at 14%, 48% and 70% of the height.
    const qreal left = h * 0.2;
    p.setPen(Qt::white);
    p.setFont(Font::system(h * 0.22, Font::Weight::Bold));
    p.drawText(QRectF(left, h * 0.14, stepsLeft - left, h * 0.34), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Ôn thi GPLX 3 bước"));
    p.setFont(Font::system(h * 0.14, Font::Weight::Regular));
    p.setPen(QColor(255, 255, 255, 230));
    p.drawText(QRectF(left, h * 0.48, stepsLeft - left, h * 0.22), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Học lý thuyết, thi thử, ôn câu sai"));
    p.setFont(Font::system(h * 0.13, Font::Weight::Semibold));
    const QString more = QStringLiteral("Xem hướng dẫn ›");
    p.drawText(QRectF(left, h * 0.7, stepsLeft - left, h * 0.2), Qt::AlignLeft | Qt::AlignVCenter, more);
    return pm;
}
