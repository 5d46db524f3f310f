#pragma once

#include <QByteArray>
#include <QSize>

namespace platform::net {

// The segments of a JPEG file, walked without decoding a pixel: what its frame says (size, sequential or
// progressive) and how many scans it holds. The walk reads each byte at most once and keeps nothing, so it
// costs what reading the bytes costs, whatever they hold; a picture's decoding cost grows with its scans
// times its size, which this tells before anything is decoded. It walks what the decoder reads: from the
// start marker on, bytes between segments that are no marker are passed over, as the decoder passes them.
struct JpegLayout {
    // A start marker, segments that fit the bytes within the bounds, one frame before the first scan, and an
    // end marker right after the last scan's data: the walk ended whole.
    bool wellFormed = false;
    // The frame is baseline or extended sequential with Huffman coding (what the app's own encoder writes).
    bool sequential = false;
    QSize size;
    // Counted up to the walk's bound plus one: more than the bound stops the walk.
    int scans = 0;
    // The segments with a length (tables, frame, scan headers, comments, application data), counted the
    // same way: a reader's cost grows faster than their number (comments), so a walk refuses many.
    int segments = 0;
    // Just past the end marker; bytes from here on are not the picture's.
    qsizetype end = 0;

    static JpegLayout read(const QByteArray& bytes, int maxScans, int maxSegments);
    // Whether Qt's reader takes the bytes for a JPEG: they begin with the start marker.
    static bool isJpeg(const QByteArray& bytes);
};

} // namespace platform::net
