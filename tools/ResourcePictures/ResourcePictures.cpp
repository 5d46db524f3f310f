// Draws the app's own pictures for the practical-test guide (top views of the test ground's exercises and its
// play buttons), with nothing but shapes, so that they look the same on every machine.
// Usage: ResourcePictures <Tarvela/Resources folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

// Fixed colours shared by every picture; kMark is the paint for road edges, centre dashes, stop
// lines and bay lines alike.
const QColor kGrass("#8cc47a");
const QColor kTree("#4f8f47");
const QColor kRoad("#5d6166");
const QColor kMark("#f4f4f4");
const QColor kSky("#cfe8f7");
const QColor kRed("#d93a3a");
const QColor kBlue("#2f6fd6");
const QColor kYellow("#f2c12e");
const QColor kGreen("#2fa35a");

// A 16:9 canvas used by every guide picture and by the play-button overlay, which fills exactly
// this rectangle.
constexpr int kGuideWidth = 720;
constexpr int kGuideHeight = 405;

// Paints the light edge first, 6 px wider than the road, then the grey surface over it, so only a
// 3 px border shows on each side. Flat caps end the road exactly at the path's ends, which is why
// callers run straight roads from -10 to 730, past the image edges. Qt counts dash lengths in pen
// widths, so {6, 5} at width 3 gives 18 px dashes and 15 px gaps.
void road(QPainter& p, const QPainterPath& path, qreal width, bool centreLine) {
    p.strokePath(path, QPen(kMark, width + 6, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.strokePath(path, QPen(kRoad, width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    if (centreLine) {
        QPen dash(kMark, 3, Qt::CustomDashLine, Qt::FlatCap);
        dash.setDashPattern({6, 5});
        p.strokePath(path, dash);
    }
}

// A one-segment path, so straight roads and arrows go through the same path-based painters as
// curves.
QPainterPath line(QPointF from, QPointF to) {
    QPainterPath path(from);
    path.lineTo(to);
    return path;
}

// A car seen from above, its front towards the angle (degrees, clockwise from the right).
void car(QPainter& p, QPointF centre, qreal angle, const QColor& colour) {
    // save/restore keeps the translate and rotate local to this car and hands the caller back its
    // own pen and brush. The tree, post, trafficLight and stopLine helpers do not restore what
    // they set.
    p.save();
    p.translate(centre);
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#222222"));
    // Wheels go first so the body covers their inner part; at y ±18 they stick out 5 px past the
    // body's ±16 edge.
    for (qreal x : {-20.0, 20.0})
        for (qreal y : {-18.0, 18.0})
            p.drawRoundedRect(QRectF(x - 7, y - 3, 14, 6), 2, 2);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(-32, -16, 64, 32), 9, 9);
    p.setBrush(colour.darker(120));
    p.drawRoundedRect(QRectF(-17, -12, 22, 24), 4, 4);
    p.setBrush(QColor("#bfe3f5"));
    // The wider window at +x marks the front; the narrow one at -25 is the rear.
    p.drawRoundedRect(QRectF(6, -12, 10, 24), 3, 3);
    p.drawRoundedRect(QRectF(-25, -11, 7, 22), 3, 3);
    p.restore();
}

void carOnPath(QPainter& p, const QPainterPath& path, qreal at, qreal sideOffset, const QColor& colour) {
    // angleAtPercent counts degrees anticlockwise, while rotate on a y-down image turns clockwise,
    // so the sign is flipped.
    const qreal angle = -path.angleAtPercent(at);
    // This is the heading turned 90° clockwise on screen, the car's right. At angle 0, normal is
    // (0, 1), so a positive sideOffset moves a car going right down into the lower lane.
    const QPointF normal(-qSin(qDegreesToRadians(angle)), qCos(qDegreesToRadians(angle)));
    car(p, path.pointAtPercent(at) + normal * sideOffset, angle, colour);
}

void tree(QPainter& p, QPointF centre, qreal radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(kTree);
    p.drawEllipse(centre, radius, radius);
    p.setBrush(kTree.lighter(125));
    // The highlight is moved up-left by 0.3 r with radius 0.45 r. For r = 22 it shifts 6.6 px and
    // has radius 9.9.
    p.drawEllipse(centre - QPointF(radius * 0.3, radius * 0.3), radius * 0.45, radius * 0.45);
}

// lit 0, 1 and 2 light red, yellow and green; any other value leaves all three dark. The lamps sit
// at at.y -24, -3 and 18, inside a housing from -36 to +30.
void trafficLight(QPainter& p, QPointF at, int lit) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#333333"));
    p.drawRoundedRect(QRectF(at.x() - 12, at.y() - 36, 24, 66), 6, 6);
    const QColor lamps[] = {kRed, kYellow, kGreen};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(i == lit ? lamps[i] : lamps[i].darker(300));
        p.drawEllipse(QPointF(at.x(), at.y() - 24 + i * 21), 8, 8);
    }
}

void post(QPainter& p, QPointF at) {
    p.setPen(QPen(QColor("#333333"), 2));
    p.setBrush(kRed);
    p.drawEllipse(at, 7, 7);
    p.setBrush(Qt::white);
    p.drawEllipse(at, 3, 3);
}

// A dashed path ending in an arrow head: the way the car goes.
void arrow(QPainter& p, const QPainterPath& path, const QColor& colour) {
    // The head's tip lies 8 px past the path's end and its base 10 px behind it, so the head
    // covers the last dash's round cap.
    QPen pen(colour, 4, Qt::DashLine, Qt::RoundCap);
    p.strokePath(path, pen);
    // Same sign flip as in carOnPath, so the head points along the path's final direction.
    const qreal angle = -path.angleAtPercent(1);
    p.save();
    p.translate(path.pointAtPercent(1));
    p.rotate(angle);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(QPolygonF({QPointF(8, 0), QPointF(-10, -9), QPointF(-10, 9)}));
    p.restore();
}

void stopLine(QPainter& p, QPointF from, QPointF to) {
    p.setPen(QPen(kMark, 7, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(from, to);
}

QImage guideCanvas() {
    QImage image(kGuideWidth, kGuideHeight, QImage::Format_RGB32);
    image.fill(kGrass);
    return image;
}

void drawTestGround(QPainter& p) {
    QPainterPath loop;
    // The loop and the straight road meet at y 60 and y 345.
    loop.addRoundedRect(QRectF(70, 60, 580, 285), 60, 60);
    road(p, line({360, 60}, {360, 345}), 64, true);
    // The loop is stroked over the straight road, so its edges and dashes cross it at the two
    // junctions.
    road(p, loop, 64, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kRoad);
    // Each 64 px square is centred on a junction, at x 360 and y 60 or 345. It paints over the
    // crossing lines so the junction reads as one surface.
    p.drawRect(QRectF(328, 28, 64, 64));
    p.drawRect(QRectF(328, 313, 64, 64));
    for (int i = 0; i < 6; ++i) {
        p.setBrush(kMark);
        // Bars at x 42 to 98 lie across the loop's left side, whose road runs from x 38 to 102.
        p.drawRect(QRectF(42, 170 + i * 12, 56, 6));
    }
    trafficLight(p, {410, 140}, 2);
    for (QPointF at : {QPointF(200, 200), QPointF(250, 170), QPointF(520, 210), QPointF(580, 180)})
        tree(p, at, 22);
    // Both cars keep 15 px to the right of their lane's centre line: below y 345 going right, and
    // right of x 650 going up.
    car(p, {220, 360}, 0, kRed);
    car(p, {665, 230}, -90, kBlue);
}

QImage sahinh() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTestGround(p);
    return image;
}

QImage start() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A 120 px road spans y 145 to 265. The stop line runs from 148 to 262, just inside the white
    // edges.
    road(p, line({-10, 205}, {730, 205}), 120, false);
    stopLine(p, {330, 148}, {330, 262});
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#777777"));
    p.drawRect(QRectF(326, 110, 8, 34));
    trafficLight(p, {330, 90}, 2);
    // The car's front is at 270 + 32 = 302, so it waits behind the stop line at 330.
    car(p, {270, 235}, 0, kRed);
    arrow(p, line({360, 235}, {520, 235}), kYellow);
    tree(p, {150, 80}, 26);
    tree(p, {560, 330}, 30);
    return image;
}

QImage pedestrianCrossing() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The road spans y 130 to 280. Seven stripes at 21 px steps cover 136 to 273.
    road(p, line({-10, 205}, {730, 205}), 150, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kMark);
    for (int i = 0; i < 7; ++i)
        p.drawRect(QRectF(360, 136 + i * 21, 90, 11));
    // This stop line covers only the lower half, the blue car's lane. The pedestrian at y 172
    // walks in the other half.
    stopLine(p, {335, 205}, {335, 278});
    car(p, {280, 242}, 0, kBlue);
    // Someone crossing, seen from above.
    p.setBrush(QColor("#e07b39"));
    p.drawEllipse(QPointF(405, 172), 16, 10);
    p.setBrush(QColor("#5a3b22"));
    p.drawEllipse(QPointF(405, 172), 8, 8);
    // The crossing's sign beside the road.
    p.setBrush(kBlue);
    p.drawRoundedRect(QRectF(470, 60, 44, 44), 5, 5);
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({QPointF(492, 68), QPointF(508, 96), QPointF(476, 96)}));
    return image;
}

QImage hillStart() {
    // Uses a sky fill instead of guideCanvas; grass covers only the strip below y 330.
    QImage image(kGuideWidth, kGuideHeight, QImage::Format_RGB32);
    image.fill(kSky);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kGrass);
    p.drawRect(QRectF(0, 330, kGuideWidth, 75));
    // The first six points trace the road's top: flat, up-slope, plateau, down-slope, flat. The
    // last two close it 30 px lower, and only those six get the white edge line.
    const QPolygonF hill({QPointF(0, 330), QPointF(140, 330), QPointF(380, 200), QPointF(470, 200),
                          QPointF(650, 330), QPointF(720, 330), QPointF(720, 360), QPointF(0, 360)});
    p.setBrush(kRoad);
    p.drawPolygon(hill);
    p.setPen(QPen(kMark, 4));
    p.drawPolyline(hill.mid(0, 6));
    // The stop mark on the slope, and the car standing on it.
    const QPointF mark(300, 243);
    p.setPen(QPen(kYellow, 6, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(mark, mark + QPointF(0, -60));
    // atan2(-130, 240) is about -28.4°, which tilts the side-view car up the slope.
    const qreal angle = qRadiansToDegrees(qAtan2(200 - 330, 380 - 140));
    p.save();
    // The pivot (260, 265) is on the slope too: 330 - 130·120/240 = 265. The following
    // translate(0, -12) lifts it by the wheel radius so the 12 px wheels at y 0 rest on the
    // surface.
    p.translate(mark + QPointF(-40, 22));
    p.rotate(angle);
    p.translate(0, -12);
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(-55, -30, 110, 26), 8, 8);
    QPainterPath cabin;
    cabin.moveTo(-30, -29);
    cabin.lineTo(-18, -52);
    cabin.lineTo(22, -52);
    cabin.lineTo(36, -29);
    // The open path is filled as if closed. With no pen, no closing edge is drawn.
    p.drawPath(cabin);
    p.setBrush(QColor("#bfe3f5"));
    p.drawPolygon(QPolygonF({QPointF(-22, -32), QPointF(-14, -47), QPointF(0, -47), QPointF(0, -32)}));
    p.drawPolygon(QPolygonF({QPointF(5, -32), QPointF(5, -47), QPointF(19, -47), QPointF(29, -32)}));
    p.setBrush(QColor("#222222"));
    for (qreal x : {-32.0, 32.0})
        p.drawEllipse(QPointF(x, 0), 12, 12);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor("#fff5c2"));
    p.drawEllipse(QPointF(620, 70), 34, 34);
    return image;
}

QImage zigzag() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Miter joins in road make the two right-angle turns sharp corners.
    QPainterPath z(QPointF(-10, 310));
    z.lineTo(420, 310);
    z.lineTo(420, 95);
    z.lineTo(730, 95);
    road(p, z, 64, false);
    // The wheel track: a narrow raised strip the wheels of one side drive along.
    p.setPen(QPen(QColor("#3c3f43"), 2));
    p.setBrush(QColor("#c9c9c9"));
    // The road spans y 278 to 342. The car at y 306 puts its right wheels at 321 to 327, on this
    // strip from 318 to 328.
    p.drawRect(QRectF(40, 318, 220, 10));
    car(p, {120, 306}, 0, kBlue);
    QPainterPath way(QPointF(300, 300));
    way.lineTo(400, 300);
    way.quadTo(410, 300, 410, 290);
    way.lineTo(410, 170);
    arrow(p, way, kYellow);
    tree(p, {560, 250}, 34);
    tree(p, {230, 150}, 28);
    return image;
}

QImage crossroads() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The second road's edges and dashes cross the first. The 116 px square (110 + 6 for both
    // borders) paints them out inside the junction.
    road(p, line({-10, 205}, {730, 205}), 110, true);
    road(p, line({370, -10}, {370, 415}), 110, true);
    p.setPen(Qt::NoPen);
    p.setBrush(kRoad);
    p.drawRect(QRectF(312, 147, 116, 116));
    // Each stop line covers one lane. The lower lane leads into the junction going right, the
    // upper lane going left.
    stopLine(p, {300, 208}, {300, 260});
    stopLine(p, {440, 150}, {440, 202});
    // Both lights are given 0, so both show red.
    trafficLight(p, {285, 110}, 0);
    trafficLight(p, {455, 310}, 0);
    car(p, {240, 233}, 0, kRed);
    car(p, {398, 320}, -90, kBlue);
    tree(p, {110, 80}, 30);
    tree(p, {610, 330}, 30);
    return image;
}

QImage sCurve() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath s(QPointF(-10, 310));
    // The shared control points lie on y 95, so the two curves meet at (360, 95) with the same
    // horizontal tangent and no kink.
    s.cubicTo(260, 310, 110, 95, 360, 95);
    s.cubicTo(610, 95, 460, 310, 730, 310);
    road(p, s, 64, false);
    carOnPath(p, s, 0.12, 0, kRed);
    tree(p, {140, 120}, 30);
    tree(p, {590, 200}, 28);
    tree(p, {360, 300}, 36);
    return image;
}

QImage garage() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    road(p, line({-10, 110}, {730, 110}), 100, false);
    // The bay starts at the road's lower edge (110 + 50 = 160). Only three sides are outlined,
    // leaving its mouth open to the road.
    const QRectF bay(320, 160, 90, 170);
    p.setPen(Qt::NoPen);
    p.setBrush(kRoad);
    p.drawRect(bay);
    p.setPen(QPen(kMark, 4));
    p.drawLine(bay.topLeft(), bay.bottomLeft());
    p.drawLine(bay.bottomLeft(), bay.bottomRight());
    p.drawLine(bay.bottomRight(), bay.topRight());
    for (QPointF at : {bay.topLeft(), bay.topRight(), bay.bottomLeft(), bay.bottomRight()})
        post(p, at);
    car(p, {500, 120}, 0, kBlue);
    // The arrow starts behind the car, whose rear is at x 468, and ends at the bay's centre x 365,
    // showing it backing in.
    QPainterPath back(QPointF(455, 120));
    back.cubicTo(370, 120, 365, 150, 365, 260);
    arrow(p, back, kYellow);
    tree(p, {150, 280}, 34);
    tree(p, {590, 290}, 30);
    return image;
}

QImage gearChange() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    road(p, line({-10, 205}, {730, 205}), 130, true);
    car(p, {110, 238}, 0, kRed);
    // Chevrons growing along the lane: speed up, then shift up.
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 4; ++i) {
        // Chevrons sit at x 220, 330, 440 and 550, growing in half-height from 10 to 22 px.
        const qreal x = 220 + i * 110;
        const qreal h = 10 + i * 4;
        p.setPen(QPen(kYellow, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(x, 238 - h), QPointF(x + h, 238), QPointF(x, 238 + h)}));
    }
    for (qreal x : {200.0, 620.0}) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor("#777777"));
        p.drawRect(QRectF(x - 3, 80, 6, 50));
        p.setBrush(kBlue);
        p.drawEllipse(QPointF(x, 70), 22, 22);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x - 12, 66, 24, 8));
    }
    tree(p, {420, 340}, 30);
    return image;
}

QImage parallelParking() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    road(p, line({-10, 140}, {730, 140}), 130, true);
    // The bay hangs off the road's lower edge at y 205. The arrow below starts behind the car's
    // rear at 508 and ends at the bay's middle, (360, 235).
    const QRectF bay(250, 205, 200, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(kRoad);
    p.drawRect(bay);
    p.setPen(QPen(kMark, 4));
    p.drawLine(bay.topLeft(), bay.bottomLeft());
    p.drawLine(bay.bottomLeft(), bay.bottomRight());
    p.drawLine(bay.bottomRight(), bay.topRight());
    for (QPointF at : {bay.topLeft(), bay.topRight(), bay.bottomLeft(), bay.bottomRight()})
        post(p, at);
    car(p, {540, 175}, 0, kBlue);
    QPainterPath back(QPointF(495, 175));
    back.cubicTo(440, 175, 430, 235, 360, 235);
    arrow(p, back, kYellow);
    tree(p, {120, 320}, 32);
    tree(p, {600, 330}, 30);
    return image;
}

void playButton(QPainter& p, const QColor& colour) {
    // Alpha 120 of 255 darkens the picture below by about 47% while leaving it visible. The RGB32
    // image stays opaque.
    p.fillRect(QRect(0, 0, kGuideWidth, kGuideHeight), QColor(0, 0, 0, 120));
    const QPointF centre(kGuideWidth / 2.0, kGuideHeight / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(centre, 58, 58);
    p.setBrush(Qt::white);
    p.drawPolygon(
        QPolygonF({centre + QPointF(-18, -28), centre + QPointF(30, 0), centre + QPointF(-18, 28)}));
}

QImage playVideo() {
    QImage image = guideCanvas();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTestGround(p);
    playButton(p, kRed);
    return image;
}

QImage playTipVideo() {
    // Draws the S-curve picture again and dims it. playVideo does the same over the test ground
    // with a red button.
    QImage image = sCurve();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    playButton(p, kBlue);
    return image;
}

// Reports each file as "wrote" or "FAILED" on stdout and returns the result so main can combine
// them. A quality of -1 leaves the format's default.
bool save(const QImage& image, const QString& path, const char* format, int quality) {
    const bool saved = image.save(path, format, quality);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(QDir::cleanPath(path)));
    return saved;
}

} // namespace

int main(int argc, char** argv) {
    // Qt takes its own options out of argc and argv here, so the count below sees only the folder
    // argument.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <Tarvela/Resources folder>\n", argv[0]);
        // Exit code 2 means wrong usage, 1 means at least one file failed, and 0 means every file
        // was written.
        return 2;
    }
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // The trailing slash lets the file names below be appended with a plain +.
    const QString guide = resources.filePath(QStringLiteral("TipPractice/"));
    QDir().mkpath(guide);

    const std::pair<const char*, std::function<QImage()>> guidePictures[] = {
        {"tip_practice_sahinh.jpg", sahinh},
        {"tip_practice_bai1.jpg", start},
        {"tip_practice_bai2.jpg", pedestrianCrossing},
        {"tip_practice_bai3.jpg", hillStart},
        {"tip_practice_bai4.jpg", zigzag},
        {"tip_practice_bai5.jpg", crossroads},
        {"tip_practice_bai6.jpg", sCurve},
        {"tip_practice_bai7.jpg", garage},
        {"tip_practice_bai9.jpg", gearChange},
        {"tip_practice_bai10.jpg", parallelParking},
    };
    bool ok = true;
    // &= keeps the loop going after a failure, so every picture is still attempted.
    for (const auto& [name, draw] : guidePictures)
        ok &= save(draw(), guide + QString::fromLatin1(name), "JPG", 85);
    ok &= save(playVideo(), guide + QStringLiteral("tip_img_play.png"), "PNG", -1);
    ok &= save(playTipVideo(), guide + QStringLiteral("tip_img_play_tip.png"), "PNG", -1);
    return ok ? 0 : 1;
}
