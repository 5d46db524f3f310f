#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSizeF>

#include <functional>
#include <optional>

// How a listing's picture is made small before it is uploaded: redrawn no wider than its limit (keeping its
// shape), then encoded as JPEG at quality 90, 85, ... down to 5 until the bytes are within the limit. The
// qualities are whole percents, so the ladder always has its eighteen steps; the bytes of quality 5 are kept
// whatever their size.
class QRVBusinessImageShrinker {
public:
    struct Limits {
        qreal maxWidth;  // points
        qint64 maxBytes; // the first encoding this small or smaller is kept
    };
    static constexpr Limits kProfile{200, 20000};
    static constexpr Limits kCertificate{1000, 700000};
    static constexpr int kFirstQuality = 90;
    static constexpr int kQualityStep = 5;
    static constexpr int kLowestQuality = 5;

    // The bytes of the picture at a quality in percent; empty when it cannot be encoded. Called on the
    // thread that shrinks.
    using Encoder = std::function<QByteArray(const QImage& image, int quality)>;
    struct Encoded {
        QByteArray data;
        int quality;
    };

    // The size the picture is redrawn at: its own when it is no wider than the limit; never less than a point
    // high.
    static QSizeF targetSize(QSizeF size, qreal maxWidth);
    // The picture at a size in points, at a scale (pixels per point).
    static QImage resizedImage(const QImage& image, QSizeF size, qreal scale);
    // None when an encoding gives nothing; then nothing is uploaded for the picture.
    static std::optional<Encoded> jpegData(const QImage& image, qint64 maxBytes, const Encoder& encoder = {});
    // On any thread: the scale is the screen's, which the caller reads on the main thread.
    static std::optional<Encoded> shrink(const QImage& image, qreal scale, Limits limits,
                                         const Encoder& encoder = {});
    // On the main thread, at the screen's scale.
    static std::optional<Encoded> shrink(const QPixmap& image, Limits limits, const Encoder& encoder = {});
};
