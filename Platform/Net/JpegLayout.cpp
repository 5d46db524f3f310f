#include "Platform/Net/JpegLayout.h"

#include <cstring>

namespace platform::net {

namespace {

constexpr unsigned char kMarker = 0xFF;
constexpr unsigned char kStartOfImage = 0xD8;
constexpr unsigned char kEndOfImage = 0xD9;
constexpr unsigned char kStartOfScan = 0xDA;

bool isFrame(unsigned char marker) {
    // C4 (Huffman tables), C8 (reserved) and CC (arithmetic conditioning) share the range.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

bool isStandalone(unsigned char marker) {
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

} // namespace

bool JpegLayout::isJpeg(const QByteArray& bytes) {
    return bytes.size() >= 3 && uchar(bytes[0]) == kMarker && uchar(bytes[1]) == kStartOfImage &&
           uchar(bytes[2]) == kMarker;
}

JpegLayout JpegLayout::read(const QByteArray& bytes, int maxScans, int maxSegments) {
    JpegLayout layout;
    if (!isJpeg(bytes))
        return layout;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    bool framed = false;
    qsizetype at = 2;
    while (at < size) {
        if (data[at] != kMarker)
            return layout;
        while (at < size && data[at] == kMarker) // fill bytes
            ++at;
        if (at >= size)
            return layout;
        const unsigned char marker = data[at++];
        if (marker == kEndOfImage) {
            layout.end = at;
            layout.wellFormed = framed && layout.scans > 0;
            return layout;
        }
        if (isStandalone(marker))
            continue;
        if (marker == kStartOfImage || at + 2 > size || ++layout.segments > maxSegments)
            return layout;
        const qsizetype length = (qsizetype(data[at]) << 8) | data[at + 1];
        if (length < 2 || at + length > size)
            return layout;
        const unsigned char* segment = data + at + 2;
        if (isFrame(marker)) {
            if (framed || length < 8)
                return layout;
            framed = true;
            layout.sequential = marker == 0xC0 || marker == 0xC1;
            layout.size = QSize((segment[3] << 8) | segment[4], (segment[1] << 8) | segment[2]);
        }
        at += length;
        if (marker != kStartOfScan)
            continue;
        if (!framed || ++layout.scans > maxScans)
            return layout;
        // The scan's coded data runs to the next marker that is neither a stuffed byte nor a restart.
        for (;;) {
            const void* found = std::memchr(data + at, kMarker, size_t(size - at));
            if (!found)
                return layout;
            at = static_cast<const unsigned char*>(found) - data;
            qsizetype next = at + 1;
            while (next < size && data[next] == kMarker)
                ++next;
            if (next >= size)
                return layout;
            if (data[next] == 0x00 || (data[next] >= 0xD0 && data[next] <= 0xD7)) {
                at = next + 1;
                continue;
            }
            at = next - 1; // the marker's own 0xFF
            break;
        }
    }
    return layout;
}

} // namespace platform::net
