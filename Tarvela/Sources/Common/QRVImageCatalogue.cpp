#include "Common/QRVImageCatalogue.h"

#include "Platform/Foundation/Log.h"

#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

#include <cmath>

namespace {

constexpr qreal kScale = 3;
const QString kIconFamily = QStringLiteral("Material Icons");
const QString kIconFontFile =
    QStringLiteral("/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf");

// A glyph of the icon font, its colour, the picture's side in points, whether it sits on a tinted tile, and
// how large the glyph is drawn against the picture's shorter side (a round glyph that fills a round slot is
// drawn larger, as the font leaves a margin around it).
struct Picture {
    char16_t glyph;
    QColor color;
    qreal width;
    qreal height;
    bool onTile;
    qreal glyphScale = 1;
};

const QColor kBlue(0x1E, 0x88, 0xE5);
const QColor kGreen(0x43, 0xA0, 0x47);
const QColor kOrange(0xFB, 0x8C, 0x00);
const QColor kRed(0xE5, 0x39, 0x35);
const QColor kGrey(0x75, 0x75, 0x75);
const QColor kSocialBlue(0x18, 0x77, 0xF2);
const QColor kLightGrey(0xBD, 0xBD, 0xBD);

// Code points from the font's own style sheet (material-design-icons.css).
const QHash<QString, Picture>& catalogue() {
    static const QHash<QString, Picture> pictures = {
        // The About screen's rows.
        {QStringLiteral("icon_traffic_law"), {0xe90e, kRed, 44, 44, true}},         // gavel
        {QStringLiteral("icon_guide_3_steps"), {0xea19, kGreen, 44, 44, true}},     // menu_book
        {QStringLiteral("icon_facebook"), {0xf234, kSocialBlue, 26, 26, false}},    // facebook
        {QStringLiteral("icon_feedback"), {0xe87f, kOrange, 26, 26, false}},        // feedback
        {QStringLiteral("icon_share"), {0xe80d, kBlue, 26, 26, false}},             // share
        {QStringLiteral("icon_ads_contact"), {0xef49, kGreen, 26, 26, false}},      // campaign
        {QStringLiteral("icon_clean"), {0xe16c, kRed, 26, 26, false}},              // delete_sweep
        {QStringLiteral("icon_privacy_policy"), {0xf0dc, kBlue, 26, 26, false}},    // privacy_tip
        {QStringLiteral("icon_terms_of_use"), {0xe873, kGrey, 26, 26, false}},      // description
        {QStringLiteral("icon_ads_explanation"), {0xe88e, kOrange, 26, 26, false}}, // info
        {QStringLiteral("icon_user"), {0xe853, kBlue, 26, 26, false}},              // account_circle
        // The settings screen's row to the platform's page of the app.
        {QStringLiteral("icon_app_settings"), {0xe8b8, kGrey, 26, 26, false}},      // settings
        // The study guide's steps: questions, signs, the mock exam.
        {QStringLiteral("img_on_thi_3_buoc_step_1"), {0xf04c, kBlue, 300, 220, true}},   // quiz
        {QStringLiteral("img_on_thi_3_buoc_step_2"), {0xe565, kOrange, 300, 220, true}}, // traffic
        {QStringLiteral("img_on_thi_3_buoc_step_3"), {0xe85d, kGreen, 300, 220, true}},  // assignment
        // The ads explanation's banner.
        {QStringLiteral("img_ads_explanation_banner"), {0xef49, kOrange, 300, 160, true}}, // campaign
        // The comments: the send button, and the face of an author without a picture.
        {QStringLiteral("icon_comment_submit_normal"), {0xe163, kBlue, 26, 26, false}},            // send
        {QStringLiteral("icon_avatar_placeholder"), {0xe853, kLightGrey, 40, 40, false, 1.2}},    // account_circle
    };
    return pictures;
}

// The installed icon font, added to the application's fonts once; empty when it is missing.
QString iconFamily() {
    static const QString family = [] {
        if (QFontInfo(QFont(kIconFamily)).family() == kIconFamily)
            return kIconFamily;
        const int id = QFontDatabase::addApplicationFont(kIconFontFile);
        const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
        if (families.isEmpty()) {
            platform::log(QStringLiteral("The icon font \"%1\" is not installed (%2): pictures stay empty")
                              .arg(kIconFamily, kIconFontFile));
            return QString();
        }
        return families.first();
    }();
    return family;
}

QPixmap draw(const Picture& picture, const QString& family) {
    const QSizeF size(picture.width, picture.height);
    QPixmap pm(QSize(int(std::ceil(size.width() * kScale)), int(std::ceil(size.height() * kScale))));
    pm.fill(Qt::transparent);
    pm.setDevicePixelRatio(kScale);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF box(QPointF(), size);
    qreal glyphSide = std::min(size.width(), size.height());
    if (picture.onTile) {
        QColor tile = picture.color;
        tile.setAlphaF(0.14);
        QPainterPath path;
        path.addRoundedRect(box, glyphSide * 0.22, glyphSide * 0.22);
        p.fillPath(path, tile);
        glyphSide *= 0.62;
    }
    QFont font(family);
    font.setPixelSize(int(std::lround(glyphSide * picture.glyphScale)));
    p.setFont(font);
    p.setPen(picture.color);
    p.drawText(box, Qt::AlignCenter, QString(QChar(picture.glyph)));
    return pm;
}

} // namespace

QPixmap QRVImageCatalogue::named(const QString& name) {
    const auto found = catalogue().constFind(name);
    if (found == catalogue().constEnd())
        return {};
    const QString family = iconFamily();
    if (family.isEmpty())
        return {};
    // Qt's pixmap cache, not a static container: pixmaps must go before the application does.
    const QString key = QStringLiteral("catalogue:") + name;
    QPixmap pm;
    if (!QPixmapCache::find(key, &pm)) {
        pm = draw(*found, family);
        QPixmapCache::insert(key, pm);
    }
    return pm;
}

QStringList QRVImageCatalogue::names() {
    return catalogue().keys();
}
