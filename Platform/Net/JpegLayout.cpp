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

// Reserved codes that no encoder writes and libjpeg never takes for a segment. Taken for one, the length
// after it would pass over up to 65 KB of what follows, scans among them.
bool isReserved(unsigned char marker) {
    return marker >= 0x02 && marker <= 0xBF;
}

// Where the code of the next marker that has a length, or ends the picture, is, passing over what libjpeg
// passes over on its way there: bytes that are no marker (a scan's coded data with its stuffed 0xFF 00, and
// stray bytes between segments), fill bytes, and the markers without a length (restarts, TEM). -1 when the
// bytes end first.
qsizetype nextMarker(const unsigned char* data, qsizetype size, qsizetype at) {
    while (at < size) {
        const void* found = std::memchr(data + at, kMarker, size_t(size - at));
        if (!found)
            return -1;
        at = static_cast<const unsigned char*>(found) - data + 1;
        while (at < size && data[at] == kMarker) // fill bytes
            ++at;
        if (at < size && data[at] != 0x00 && !isStandalone(data[at]))
            return at;
    }
    return -1;
}

} // namespace

bool JpegLayout::isJpeg(const QByteArray& bytes) {
    return bytes.size() >= 2 && uchar(bytes[0]) == kMarker && uchar(bytes[1]) == kStartOfImage;
}

JpegLayout JpegLayout::read(const QByteArray& bytes, int maxScans, int maxSegments) {
    JpegLayout layout;
    if (!isJpeg(bytes))
        return layout;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype size = bytes.size();
    bool framed = false;
    qsizetype at = 2;
    while ((at = nextMarker(data, size, at)) >= 0) {
        const unsigned char marker = data[at++];
        if (marker == kEndOfImage) {
            layout.end = at;
            layout.wellFormed = framed && layout.scans > 0;
            return layout;
        }
        if (marker == kStartOfImage || isReserved(marker) || at + 2 > size || ++layout.segments > maxSegments)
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
        if (marker == kStartOfScan && (!framed || ++layout.scans > maxScans))
            return layout;
    }
    return layout;
}

} // namespace platform::net
