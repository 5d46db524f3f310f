/*
 * Draws a simple sign or road picture from a JSON description and encodes it as PNG bytes.
 * render() checks the description's members, shape and size, then paints on a transparent image of
 * the given width and height. It hands the shape to one of five drawing helpers, with several
 * shapes sharing a helper in different colours. Each helper lays out its figure relative to the
 * area and places the optional text through drawCaption, which fits it into a box in bold.
 */
#include "PictureRenderer.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Upper bound for each of width and height, so a picture is at most 2048 by 2048 pixels.
constexpr int kMaxSide = 2048;

const QColor kRed(0xC8, 0x10, 0x2E);
const QColor kBlue(0x00, 0x5B, 0xAC);
const QColor kYellow(0xFF, 0xD1, 0x00);
const QColor kGreen(0x00, 0x7A, 0x3D);
const QColor kAsphalt(0x4A, 0x4A, 0x4A);

// The font starts at 28% of the box height and never below 8 pixels. It then shrinks one pixel at
// a time until the text fits the box width, or until 8 pixels is reached, where the loop stops
// whatever the width. Example: a box 50 high starts at 14 px. An empty text draws nothing.
void drawCaption(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    if (text.isEmpty())
        return;
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(std::max(8, int(box.height() * 0.28)));
    // Shrink long codes until they fit the box.
    while (font.pixelSize() > 8 && QFontMetricsF(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// The disc spans 92% of the area's shorter side, centred. The fill disc is inset by a tenth of
// that side, leaving the ring, and the text goes in the middle band. Example: a 200 by 100 area
// gives a 92-pixel disc with a 9.2-pixel ring.
void drawCircle(QPainter& p, const QRectF& area, const QColor& ring, const QColor& fill, const QString& text,
                const QColor& textColour) {
    const qreal side = std::min(area.width(), area.height()) * 0.92;
    const QRectF disc(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    p.setPen(Qt::NoPen);
    p.setBrush(ring);
    p.drawEllipse(disc);
    const qreal inset = side * 0.1;
    p.setBrush(fill);
    p.drawEllipse(disc.adjusted(inset, inset, -inset, -inset));
    drawCaption(p, disc.adjusted(side * 0.18, side * 0.3, -side * 0.18, -side * 0.3), text, textColour);
}

// Draws an equilateral triangle with its apex up and a base of 92% of the shorter side, centred on
// the area. The red outline pen is 8% of the side wide. The text box sits just below the centre,
// in the wide lower part.
void drawTriangle(QPainter& p, const QRectF& area, const QString& text) {
    const qreal side = std::min(area.width(), area.height()) * 0.92;
    const qreal h = side * std::sqrt(3.0) / 2;
    const QPointF c = area.center();
    const QPolygonF outer({QPointF(c.x(), c.y() - h / 2), QPointF(c.x() + side / 2, c.y() + h / 2),
                           QPointF(c.x() - side / 2, c.y() + h / 2)});
    p.setPen(QPen(kRed, side * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(kYellow);
    p.drawPolygon(outer);
    drawCaption(p, QRectF(c.x() - side * 0.28, c.y(), side * 0.56, h * 0.36), text, Qt::black);
}

// The plate keeps 5% margins at the sides and 15% at top and bottom. Its corner radius is 8% of
// its shorter side, and its border is at least 2 pixels wide.
void drawPlate(QPainter& p, const QRectF& area, const QColor& fill, const QColor& border, const QString& text,
               const QColor& textColour) {
    const QRectF plate =
        area.adjusted(area.width() * 0.05, area.height() * 0.15, -area.width() * 0.05, -area.height() * 0.15);
    const qreal radius = std::min(plate.width(), plate.height()) * 0.08;
    p.setPen(QPen(border, std::max(2.0, plate.height() * 0.04)));
    p.setBrush(fill);
    p.drawRoundedRect(plate, radius, radius);
    drawCaption(p,
                plate.adjusted(plate.width() * 0.08, plate.height() * 0.2, -plate.width() * 0.08,
                               -plate.height() * 0.2),
                text, textColour);
}

// Coordinates are measured from 0, which matches the area that render passes. The asphalt band
// drawn after the dashed centre line blanks its middle so the text reads on a plain ground.
void drawRoadMarking(QPainter& p, const QRectF& area, const QString& text) {
    p.fillRect(area, kAsphalt);
    QPen line(Qt::white, std::max(2.0, area.width() * 0.03));
    p.setPen(line);
    p.drawLine(QPointF(area.width() * 0.08, 0), QPointF(area.width() * 0.08, area.height()));
    p.drawLine(QPointF(area.width() * 0.92, 0), QPointF(area.width() * 0.92, area.height()));
    line.setDashPattern({4, 3});
    p.setPen(line);
    p.drawLine(QPointF(area.width() * 0.5, 0), QPointF(area.width() * 0.5, area.height()));
    p.fillRect(QRectF(area.width() * 0.15, area.height() * 0.38, area.width() * 0.7, area.height() * 0.24),
               kAsphalt);
    drawCaption(p,
                QRectF(area.width() * 0.15, area.height() * 0.38, area.width() * 0.7, area.height() * 0.24),
                text, Qt::white);
}

// Green ground with two roads crossing at the centre, each 30% of the shorter side wide. The
// dashed centre lines stop at the crossing, and the caption sits at the lower left.
void drawDiagram(QPainter& p, const QRectF& area, const QString& text) {
    p.fillRect(area, QColor(0x9C, 0xCC, 0x65));
    const qreal road = std::min(area.width(), area.height()) * 0.3;
    const QRectF horizontal(0, area.center().y() - road / 2, area.width(), road);
    const QRectF vertical(area.center().x() - road / 2, 0, road, area.height());
    p.fillRect(horizontal, kAsphalt);
    p.fillRect(vertical, kAsphalt);
    QPen dash(Qt::white, 2);
    dash.setDashPattern({6, 4});
    p.setPen(dash);
    p.drawLine(QPointF(0, horizontal.center().y()), QPointF(vertical.left(), horizontal.center().y()));
    p.drawLine(QPointF(vertical.right(), horizontal.center().y()),
               QPointF(area.width(), horizontal.center().y()));
    p.drawLine(QPointF(vertical.center().x(), 0), QPointF(vertical.center().x(), horizontal.top()));
    p.drawLine(QPointF(vertical.center().x(), horizontal.bottom()),
               QPointF(vertical.center().x(), area.height()));
    // Two vehicles approaching the crossing.
    const qreal car = road * 0.35;
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(
        QRectF(vertical.left() - car * 2.2, horizontal.center().y() + road * 0.08, car * 1.6, car), 4, 4);
    p.setBrush(kBlue);
    p.drawRoundedRect(
        QRectF(vertical.center().x() + road * 0.08, horizontal.top() - car * 2.2, car, car * 1.6), 4, 4);
    drawCaption(p, QRectF(area.width() * 0.02, area.height() * 0.8, area.width() * 0.4, area.height() * 0.18),
                text, Qt::black);
}

} // namespace

// Only membership is tested, so the order matters only for the list in the error message.
const QStringList& PictureRenderer::shapes() {
    static const QStringList s = {"circle-red", "triangle",     "circle-blue", "square-blue",
                                  "rect",       "road-marking", "expressway",  "diagram"};
    return s;
}

// Checks the description before drawing: only the members shape, text, width and height are
// allowed, the shape must be listed, and text, when present, must be a string. Width and height
// are required whole numbers from 1 to kMaxSide. A missing text draws no caption.
std::optional<QByteArray> PictureRenderer::render(const QJsonObject& description, QString* error) {
    auto fail = [&](const QString& reason) -> std::optional<QByteArray> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    for (auto it = description.begin(); it != description.end(); ++it) {
        if (!QStringList{"shape", "text", "width", "height"}.contains(it.key()))
            return fail(QStringLiteral("unknown picture member \"%1\"").arg(it.key()));
    }
    const QString shape = description.value("shape").toString();
    if (!shapes().contains(shape))
        return fail(QStringLiteral("picture shape must be one of %1").arg(shapes().join(", ")));
    const QJsonValue textValue = description.value("text");
    if (!textValue.isUndefined() && !textValue.isString())
        return fail(QStringLiteral("picture text must be a text"));
    int side[2] = {0, 0};
    const char* names[2] = {"width", "height"};
    for (int i = 0; i < 2; ++i) {
        const QJsonValue v = description.value(names[i]);
        const double d = v.toDouble(-1);
        if (!v.isDouble() || d != std::floor(d) || d < 1 || d > kMaxSide)
            return fail(
                QStringLiteral("picture %1 must be a whole number from 1 to %2").arg(names[i]).arg(kMaxSide));
        side[i] = int(d);
    }
    const QString text = textValue.toString();

    QImage image(side[0], side[1], QImage::Format_ARGB32_Premultiplied);
    // The image starts transparent, so pixels outside the figure stay clear in the PNG.
    image.fill(Qt::transparent);
    {
        // The painter lives only inside this block, so painting is finished before the image is
        // saved.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF area(0, 0, side[0], side[1]);
        if (shape == "circle-red")
            drawCircle(p, area, kRed, Qt::white, text, Qt::black);
        else if (shape == "triangle")
            drawTriangle(p, area, text);
        else if (shape == "circle-blue")
            drawCircle(p, area, Qt::white, kBlue, text, Qt::white);
        else if (shape == "square-blue")
            drawPlate(p, area, kBlue, Qt::white, text, Qt::white);
        else if (shape == "rect")
            drawPlate(p, area, Qt::white, Qt::black, text, Qt::black);
        else if (shape == "road-marking")
            drawRoadMarking(p, area, text);
        else if (shape == "expressway")
            drawPlate(p, area, kGreen, Qt::white, text, Qt::white);
        else
            drawDiagram(p, area, text);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG bytes are written into png through the buffer; a failed encode is reported instead
    // of answering empty bytes.
    if (!image.save(&buffer, "PNG"))
        return fail(QStringLiteral("the picture could not be encoded"));
    return png;
}
