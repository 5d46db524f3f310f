// Draws the pictures of the sample community data with nothing but shapes and the system's sans-serif font:
// a monogram avatar per listing, two promotion banners, a square offer banner (the offer article shows its
// banner as tall as the screen is wide) and two notification pictures.
// Usage: CommunityPictures <Tarvela/Content/Community/Pictures folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// One avatar: its output file name, the initials drawn on it, and the two ends of its background
// gradient.
struct Avatar {
    const char* file;
    const char* initials;
    QColor top;
    QColor bottom;
};

// main turns each entry into one 240 by 240 JPEG, so adding an entry adds one file.
const Avatar kAvatars[] = {
    {"avatar-sao-mai.jpg", "SM", QColor("#2f80ed"), QColor("#1b4fa8")},
    {"avatar-tran-minh-duc.jpg", "MĐ", QColor("#27ae60"), QColor("#177a42")},
    {"avatar-le-thu-ha.jpg", "TH", QColor("#eb5757"), QColor("#b23434")},
    {"avatar-phu-my-xanh.jpg", "PM", QColor("#00a3a3"), QColor("#006f72")},
    {"avatar-vo-quoc-bao.jpg", "QB", QColor("#f2994a"), QColor("#c46a1d")},
    {"avatar-bien-xanh.jpg", "BX", QColor("#56ccf2"), QColor("#2d8fb8")},
    {"avatar-huynh-van-toan.jpg", "VT", QColor("#9b51e0"), QColor("#6a2fa6")},
    {"avatar-dong-xanh.jpg", "ĐX", QColor("#6fcf97"), QColor("#3a9a63")},
    {"avatar-cao-nguyen.jpg", "CN", QColor("#bb6bd9"), QColor("#8440a3")},
    {"avatar-do-van-khanh.jpg", "VK", QColor("#828282"), QColor("#4f4f4f")},
};

QFont sans(int pixelSize, QFont::Weight weight) {
    QFont font(QStringLiteral("Noto Sans"));
    // Pixel size rather than point size keeps the text the same size in image pixels on any
    // screen.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void fillGradient(QPainter& p, const QRectF& rect, const QColor& top, const QColor& bottom) {
    // The gradient runs from the rectangle's top-left corner to its bottom-right, so the two
    // colours meet along the diagonal.
    QLinearGradient gradient(rect.topLeft(), rect.bottomRight());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    p.fillRect(rect, gradient);
}

// A steering wheel in white, centred on c with radius r.
void steeringWheel(QPainter& p, QPointF c, qreal r, qreal opacity) {
    // save and restore keep this opacity and pen from carrying over into the caller's later text
    // drawing.
    p.save();
    p.setOpacity(opacity);
    // The stroke width follows the radius: r = 40 gives 6.4 px rims and spokes.
    p.setPen(QPen(Qt::white, r * 0.16, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, r, r);
    p.drawEllipse(c, r * 0.28, r * 0.28);
    // Each spoke runs from near the rim to the hub ring at 0.28 r: two side spokes rise slightly
    // outward, and one goes straight down.
    p.drawLine(c + QPointF(-r * 0.95, -r * 0.15), c + QPointF(-r * 0.28, 0));
    p.drawLine(c + QPointF(r * 0.95, -r * 0.15), c + QPointF(r * 0.28, 0));
    p.drawLine(c + QPointF(0, r * 0.28), c + QPointF(0, r * 0.95));
    p.restore();
}

// A road running to the horizon, with its centre line.
void road(QPainter& p, const QRectF& area) {
    p.save();
    QPainterPath surface;
    // The surface is a trapezoid whose top is 8% of the area's width: 28.8 px for the 360 px
    // banner area. It widens to the full width at the bottom, which gives the perspective.
    surface.moveTo(area.center().x() - area.width() * 0.04, area.top());
    surface.lineTo(area.center().x() + area.width() * 0.04, area.top());
    surface.lineTo(area.right(), area.bottom());
    surface.lineTo(area.left(), area.bottom());
    surface.closeSubpath();
    p.fillPath(surface, QColor("#4a4f55"));
    QPen dash(QColor("#f2f2f2"), area.height() * 0.05, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths. For a 228 px tall area the pen is 11.4 px, so dashes and
    // gaps are each 34.2 px.
    dash.setDashPattern({3, 3});
    p.setPen(dash);
    // The centre line starts a tenth of the way down, clear of the narrow tip.
    p.drawLine(QPointF(area.center().x(), area.top() + area.height() * 0.1),
               QPointF(area.center().x(), area.bottom()));
    p.restore();
}

bool save(const QImage& image, const QDir& folder, const char* name, int quality) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    // On failure the path goes to stderr and false comes back; main keeps drawing the other
    // pictures.
    if (!image.save(path, "JPEG", quality)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QImage avatar(const Avatar& a) {
    QImage image(240, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, image.rect(), a.top, a.bottom);
    // A faint wheel sits in the lower-right corner, behind the initials.
    steeringWheel(p, QPointF(184, 184), 40, 0.25);
    p.setPen(Qt::white);
    p.setFont(sans(92, QFont::Bold));
    // The text box is 230 px tall rather than 240, which lifts the centred initials 5 px.
    p.drawText(QRectF(0, 0, 240, 230), Qt::AlignCenter, QString::fromUtf8(a.initials));
    return image;
}

QImage banner(const QString& headline, const QString& line, const QColor& top, const QColor& bottom) {
    QImage image(1074, 268, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, image.rect(), top, bottom);
    // The road spans x 700 to 1060 and the wheel sits at x 620, so both stay right of the 48 to
    // 688 text column.
    road(p, QRectF(700, 40, 360, 228));
    steeringWheel(p, QPointF(620, 70), 38, 0.3);
    p.setPen(Qt::white);
    p.setFont(sans(58, QFont::Bold));
    p.drawText(QRectF(48, 40, 640, 100), Qt::AlignLeft | Qt::AlignVCenter, headline);
    p.setFont(sans(34, QFont::Medium));
    p.drawText(QRectF(48, 140, 640, 80), Qt::AlignLeft | Qt::AlignVCenter, line);
    return image;
}

QImage offerBanner(const QString& headline, const QString& line, const QColor& top, const QColor& bottom) {
    QImage image(750, 750, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, image.rect(), top, bottom);
    // The road's box ends at 750 on both axes, flush with the square's right and bottom edges.
    road(p, QRectF(150, 490, 600, 260));
    steeringWheel(p, QPointF(630, 150), 60, 0.3);
    // The text keeps clear of the top-left corner, where the article puts its back button.
    p.setPen(Qt::white);
    p.setFont(sans(72, QFont::Bold));
    // Bottom alignment makes a wrapped headline grow upward, so it never runs into the line below,
    // which starts at y 370.
    p.drawText(QRectF(56, 150, 520, 200), Qt::AlignLeft | Qt::AlignBottom | Qt::TextWordWrap, headline);
    p.setFont(sans(38, QFont::Medium));
    p.drawText(QRectF(56, 370, 560, 100), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, line);
    return image;
}

QImage notificationPicture(const QColor& top, const QColor& bottom, bool bell) {
    QImage image(240, 240, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    fillGradient(p, image.rect(), top, bottom);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (bell) {
        // Two curves meeting at the top point (120, 62) form the bell; the circle below is its
        // clapper.
        QPainterPath shape;
        shape.moveTo(70, 160);
        shape.cubicTo(85, 140, 80, 70, 120, 62);
        shape.cubicTo(160, 70, 155, 140, 170, 160);
        shape.closeSubpath();
        p.drawPath(shape);
        p.drawEllipse(QPointF(120, 172), 14, 14);
    } else {
        // A warning sign.
        QPainterPath triangle;
        triangle.moveTo(120, 52);
        triangle.lineTo(196, 184);
        triangle.lineTo(44, 184);
        triangle.closeSubpath();
        p.drawPath(triangle);
        // The exclamation mark is drawn in the dark gradient colour, so it reads as cut out of the
        // white triangle.
        p.setBrush(bottom);
        p.drawRoundedRect(QRectF(112, 96, 16, 50), 6, 6);
        p.drawEllipse(QPointF(120, 162), 9, 9);
    }
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Fonts and text drawing need a QGuiApplication to exist before any picture is painted.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: CommunityPictures <pictures folder>\n");
        // Exit code 2 marks wrong usage, 1 marks a failed write, and 0 marks success.
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath(".") creates the given folder itself, along with any missing parents.
    folder.mkpath(QStringLiteral("."));
    bool ok = true;
    for (const Avatar& a : kAvatars)
        ok = save(avatar(a), folder, a.file, 82) && ok;
    ok = save(banner(QStringLiteral("Học lái xe mùa hè"), QStringLiteral("Giảm học phí cho nhóm từ 3 người"),
                     QColor("#ff8a3d"), QColor("#e8453c")),
              folder, "promotion-summer.jpg", 85) &&
         ok;
    ok = save(banner(QStringLiteral("Ôn thi 3 bước"), QStringLiteral("Lý thuyết, thi thử, ôn câu sai"),
                     QColor("#2f80ed"), QColor("#1b4fa8")),
              folder, "promotion-3-buoc.jpg", 85) &&
         ok;
    ok = save(offerBanner(QStringLiteral("Ưu đãi cho học viên mới"),
                          QStringLiteral("Tặng buổi tập sa hình đầu tiên"), QColor("#27ae60"),
                          QColor("#147a44")),
              folder, "offer-new-learners.jpg", 85) &&
         ok;
    ok = save(offerBanner(QStringLiteral("Ưu đãi học lái xe mùa hè"),
                          QStringLiteral("Giảm học phí cho nhóm từ 3 người"), QColor("#ff8a3d"),
                          QColor("#e8453c")),
              folder, "offer-summer.jpg", 85) &&
         ok;
    ok = save(notificationPicture(QColor("#2f80ed"), QColor("#1b4fa8"), true), folder,
              "notification-bell.jpg", 85) &&
         ok;
    ok = save(notificationPicture(QColor("#f2c94c"), QColor("#d19a12"), false), folder,
              "notification-sign.jpg", 85) &&
         ok;
    return ok ? 0 : 1;
}
