#include "Platform/UI/Image.h"

#include "Platform/Foundation/Log.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>
#include <QPixmapCache>
#include <QSet>

#include <algorithm>

namespace platform::ui {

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
    QPixmap pm;
    if (data.isEmpty() || !pm.loadFromData(data))
        return {};
    pm.setDevicePixelRatio(scale > 0 ? scale : 1);
    return pm;
}

QPixmap Image::tinted(const QPixmap& image, const QColor& color) {
    if (image.isNull())
        return image;
    QPixmap pm = image;
    QPainter p(&pm);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRect(QPoint(), pm.size()), color);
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
