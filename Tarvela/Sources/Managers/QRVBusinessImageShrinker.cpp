/*
 * Shrinks a picture in two stages. shrink takes the size in points from the picture's
 * device-independent size, redraws the picture at that size times the scale, then hands it to
 * jpegData, which lowers the JPEG quality until the bytes fit. The pixmap overload reads the
 * screen scale and forwards to the image overload.
 */
#include "Managers/QRVBusinessImageShrinker.h"

#include "Platform/UI/Image.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"

#include <algorithm>

// Example: 4000×10 at a limit of 200 gives 200×0.5, raised to 200×1; a picture 1 point high or
// less keeps its own height.
QSizeF QRVBusinessImageShrinker::targetSize(QSizeF size, qreal maxWidth) {
    if (size.width() <= 0)
        return size;
    const qreal width = std::min(size.width(), maxWidth);
    // A long thin strip keeps a point of height rather than vanishing (and leaving the listing without it).
    return QSizeF(width,
                  std::max<qreal>(std::min<qreal>(1, size.height()), size.height() * width / size.width()));
}

QImage QRVBusinessImageShrinker::resizedImage(const QImage& image, QSizeF size, qreal scale) {
    if (image.isNull() || size.isEmpty())
        return {};
    // A scale of zero or below is treated as 1.
    const qreal ratio = scale > 0 ? scale : 1;
    QImage resized = image.scaled((size * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    resized.setDevicePixelRatio(ratio);
    return resized;
}

std::optional<QRVBusinessImageShrinker::Encoded>
QRVBusinessImageShrinker::jpegData(const QImage& image, qint64 maxBytes, const Encoder& encoder) {
    const Encoder encode = encoder ? encoder : [](const QImage& picture, int quality) {
        return platform::ui::Image::jpegData(picture, quality / 100.0);
    };
    Encoded encoded{encode(image, kFirstQuality), kFirstQuality};
    // Stops at the first encoding that fits, at an empty encoding, or at quality 5. Example: 90
    // and 85 too large, 80 fits, and quality 80 is answered.
    while (!encoded.data.isEmpty() && encoded.data.size() > maxBytes && encoded.quality > kLowestQuality) {
        encoded.quality -= kQualityStep;
        encoded.data = encode(image, encoded.quality);
    }
    if (encoded.data.isEmpty())
        return std::nullopt;
    return encoded;
}

std::optional<QRVBusinessImageShrinker::Encoded>
QRVBusinessImageShrinker::shrink(const QImage& image, qreal scale, Limits limits, const Encoder& encoder) {
    const QImage resized =
        resizedImage(image, targetSize(image.deviceIndependentSize(), limits.maxWidth), scale);
    return jpegData(resized, limits.maxBytes, encoder);
}

std::optional<QRVBusinessImageShrinker::Encoded>
QRVBusinessImageShrinker::shrink(const QPixmap& image, Limits limits, const Encoder& encoder) {
    return shrink(image.toImage(), QKDeviceExtensions::screenScale(), limits, encoder);
}
