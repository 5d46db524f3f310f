#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QImageWriter>
#include <QSize>

// JPEG files that a hostile sender makes from a good one, built segment by segment.
namespace jpegbytes {

// A picture as Qt's writer encodes it: one sequential scan, or a progressive series of scans.
inline QByteArray encoded(QSize size, bool progressive = false, const char* format = "jpeg") {
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(0x30, 0x80, 0xC0));
    for (int y = 0; y < size.height(); y += 7)
        for (int x = 0; x < size.width(); x += 5)
            image.setPixel(x, y, qRgb(x & 0xFF, y & 0xFF, (x * y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(70);
    writer.setProgressiveScanWrite(progressive);
    writer.write(image);
    return bytes;
}

// Where each segment with this marker starts (its 0xFF), outside the coded data.
inline qsizetype segment(const QByteArray& bytes, unsigned char marker, qsizetype from = 2) {
    qsizetype at = from;
    while (at + 4 <= bytes.size() && uchar(bytes[at]) == 0xFF) {
        const unsigned char m = uchar(bytes[at + 1]);
        if (m == marker)
            return at;
        if (m == 0xDA)
            return -1; // coded data follows: not walked here
        at += 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]));
    }
    return -1;
}

// A progressive picture made to hold `scans` scans: the last scan's header repeated without data before
// the end marker. A decoder reads each as a pass over the whole picture.
inline QByteArray withScans(QSize size, int scans) {
    QByteArray bytes = encoded(size, true);
    const int had = int(bytes.count(QByteArray("\xFF\xDA", 2)));
    const qsizetype last = bytes.lastIndexOf(QByteArray("\xFF\xDA", 2));
    const int length = (uchar(bytes[last + 2]) << 8) | uchar(bytes[last + 3]);
    const QByteArray header = bytes.mid(last, 2 + length);
    QByteArray extra;
    for (int i = had; i < scans; ++i)
        extra += header;
    bytes.insert(bytes.size() - 2, extra);
    return bytes;
}

// The quantization tables taken out: every segment still in place, but nothing decodes.
inline QByteArray withoutQuantizationTables(QByteArray bytes) {
    for (qsizetype at; (at = segment(bytes, 0xDB)) >= 0;)
        bytes.remove(at, 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3])));
    return bytes;
}

// Segments of one kind put in right after the start marker, each with the payload (at most 65,533 bytes).
inline QByteArray withSegments(QByteArray bytes, int count, unsigned char marker,
                               const QByteArray& payload = {}) {
    const int length = int(payload.size()) + 2;
    QByteArray one;
    one.append(char(0xFF)).append(char(marker)).append(char(length >> 8)).append(char(length & 0xFF));
    one += payload;
    bytes.insert(2, one.repeated(count));
    return bytes;
}

// Where the coded data of the n-th scan (from 1) ends: the next marker's 0xFF; -1 when there is none.
inline qsizetype endOfScan(const QByteArray& bytes, int n) {
    qsizetype at = -1;
    for (int i = 0; i < n; ++i)
        if ((at = bytes.indexOf(QByteArray("\xFF\xDA", 2), at + 1)) < 0)
            return -1;
    at += 2 + ((uchar(bytes[at + 2]) << 8) | uchar(bytes[at + 3]));
    for (; at + 1 < bytes.size(); ++at) {
        const unsigned char next = uchar(bytes[at + 1]);
        if (uchar(bytes[at]) == 0xFF && next != 0x00 && !(next >= 0xD0 && next <= 0xD7))
            return at;
    }
    return -1;
}

} // namespace jpegbytes
