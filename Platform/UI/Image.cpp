#include "Platform/UI/Image.h"

#include "Platform/Foundation/Log.h"

#include <QBuffer>
#include <QCache>
#include <QImageWriter>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

#include <algorithm>

namespace platform::ui {

namespace {

// Pictures decoded from bytes, by the bytes and the scale they were decoded at: a row scrolled back into
// sight, or a page drawn again for the same question, shows its picture without decoding it again. The
// bytes are shared with whoever holds them, not copied; they count in the bound with the pixels.
struct DecodedKey {
    QByteArray bytes;
    qreal scale;
    bool operator==(const DecodedKey& other) const { return scale == other.scale && bytes == other.bytes; }
};

size_t qHash(const DecodedKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.bytes, key.scale);
}

// About one screen's pictures: a question page's picture and its sign rows take under 0.8 MB. Pictures of the
// screens seen before are let go as new ones are decoded, so a browse through every sign list does not weigh
// on each screen after it; the screens on show hold what they draw themselves.
constexpr qsizetype kDecodedBytes = 1024 * 1024;

// Never destroyed: a picture must not be freed after the application that made it.
QCache<DecodedKey, QPixmap>& decodedPictures() {
    static auto* cache = new QCache<DecodedKey, QPixmap>(kDecodedBytes);
    return *cache;
}

} // namespace

QPixmap Image::named(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("image:") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // Built-in pictures never appear later: a name missed once is not looked up again on every redraw.
    static QSet<QString> missing;
    if (missing.contains(name))
        return {};
    for (int scale : {3, 2, 1}) {
        const QString path = scale == 1 ? QStringLiteral(":/Images/%1.png").arg(name)
                                        : QStringLiteral(":/Images/%1@%2x.png").arg(name).arg(scale);
        if (pm.load(path)) {
            pm.setDevicePixelRatio(scale);
            QPixmapCache::insert(key, pm);
            return pm;
        }
    }
    missing.insert(name);
    platform::log(QStringLiteral("No image named \"%1\"").arg(name));
    return {};
}

QPixmap Image::fromData(const QByteArray& data, qreal scale) {
    if (data.isEmpty())
        return {};
    const DecodedKey key{data, scale > 0 ? scale : 1};
    QCache<DecodedKey, QPixmap>& cache = decodedPictures();
    if (const QPixmap* kept = cache.object(key))
        return *kept;
    QPixmap pm;
    if (!pm.loadFromData(data))
        return {};
    pm.setDevicePixelRatio(key.scale);
    const qsizetype bytes = data.size() + qsizetype(pm.width()) * pm.height() * pm.depth() / 8;
    cache.insert(key, new QPixmap(pm), bytes);
    return pm;
}

QPixmap Image::tinted(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return image;
    // Drawn once per picture and colour: the icons of a page are drawn in their colours at every frame. The
    // picture's cache key changes with any change of its pixels, and is never given to another picture.
    const QString key =
        QStringLiteral("tinted:%1:%2").arg(image.cacheKey()).arg(quint64(color.rgba64()), 16, 16);
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    pm = image;
    {
        QPainter p(&pm);
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(QRect(QPoint(), pm.size()), color);
    }
    QPixmapCache::insert(key, pm);
    return pm;
}

QPixmap Image::redrawn(const QPixmap& image, QSizeF size, qreal scale) {
    if (image.isNull() || size.isEmpty())
        return {};
    const qreal ratio = scale > 0 ? scale : 1;
    QPixmap pm((size * ratio).toSize());
    pm.fill(Qt::transparent);
    {
        QPainter p(&pm);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(QRect(QPoint(), pm.size()), image);
    }
    pm.setDevicePixelRatio(ratio);
    return pm;
}

QPixmap Image::drawn(QSizeF size, qreal scale, const std::function<void(QPainter&)>& paint) {
    if (size.isEmpty() || scale <= 0)
        return {};
    QPixmap pm((size * scale).toSize());
    pm.setDevicePixelRatio(scale);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (paint)
        paint(p);
    return pm;
}

QByteArray Image::jpegData(const QPixmap& image, qreal quality) {
    if (image.isNull())
        return {};
    return jpegData(image.toImage(), quality);
}

QByteArray Image::jpegData(const QImage& image, qreal quality) {
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(int(std::clamp(quality, 0.0, 1.0) * 100 + 0.5));
    // JPEG has no transparency: transparent parts become white rather than black.
    QImage source = image;
    source.setDevicePixelRatio(1); // pixel for pixel
    QImage flat(source.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, source);
    }
    if (!writer.write(flat))
        return {};
    return bytes;
}

} // namespace platform::ui
