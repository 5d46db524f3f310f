#include "Platform/UI/Image.h"

#include "Platform/Foundation/Log.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSet>

namespace platform::ui {

QPixmap Image::named(const QString& name) {
    if (name.isEmpty())
        return {};
    const QString key = QStringLiteral("image:") + name;
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    for (int scale : {3, 2, 1}) {
        const QString path = scale == 1 ? QStringLiteral(":/Images/%1.png").arg(name)
                                        : QStringLiteral(":/Images/%1@%2x.png").arg(name).arg(scale);
        if (pm.load(path)) {
            pm.setDevicePixelRatio(scale);
            QPixmapCache::insert(key, pm);
            return pm;
        }
    }
    static QSet<QString> reported;
    if (!reported.contains(name)) {
        reported.insert(name);
        platform::log(QStringLiteral("No image named \"%1\"").arg(name));
    }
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

} // namespace platform::ui
