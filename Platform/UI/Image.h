#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

namespace platform::ui {

// Images of the app's resources and from bytes. A resource image "name" is looked up as
// ":/Images/name@3x.png", ":/Images/name@2x.png", then ":/Images/name.png", and keeps its size in points.
class Image {
public:
    // A null pixmap (logged once per name) when there is no such image.
    static QPixmap named(const QString& name);
    // Decodes PNG, JPEG or any format Qt reads; null for bytes that are no image.
    static QPixmap fromData(const QByteArray& data, qreal scale = 1);
    // A template image drawn in one colour.
    static QPixmap tinted(const QPixmap& image, const QColor& color);
    // The image drawn again at a size in points and at a scale (pixels per point); null for a null image.
    static QPixmap redrawn(const QPixmap& image, QSizeF size, qreal scale);
    // A picture drawn in code on a clear ground: the painter works in points of the given size, the pixels
    // are at the scale (pixels per point), antialiased.
    static QPixmap drawn(QSizeF size, qreal scale, const std::function<void(QPainter&)>& paint);
    // JPEG bytes at a quality from 0 to 1, with no metadata; empty when the image is null or fails to encode.
    static QByteArray jpegData(const QPixmap& image, qreal quality);
    // The same from an image, on any thread.
    static QByteArray jpegData(const QImage& image, qreal quality);
};

} // namespace platform::ui
