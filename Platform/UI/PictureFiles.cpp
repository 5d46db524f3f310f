#include "Platform/UI/PictureFiles.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QtEndian>

#include <png.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

namespace {

// The picture formats a person picks from, with the name a message gives them; only those this program
// reads are listed.
struct Format {
    const char* suffix;
    QStringList patterns;
    const char* name;
};
const QList<Format>& knownFormats() {
    static const QList<Format> formats{
        {"jpeg", {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg")}, "JPEG"},
        {"png", {QStringLiteral("*.png")}, "PNG"},
        {"gif", {QStringLiteral("*.gif")}, "GIF"},
        {"bmp", {QStringLiteral("*.bmp")}, "BMP"},
        {"webp", {QStringLiteral("*.webp")}, "WebP"},
        {"heic", {QStringLiteral("*.heic")}, "HEIC"},
    };
    return formats;
}

QList<Format> readableFormats() {
    const QList<QByteArray> supported = QImageReader::supportedImageFormats();
    QList<Format> readable;
    for (const Format& format : knownFormats())
        if (supported.contains(QByteArray(format.suffix)))
            readable.append(format);
    return readable;
}

QString notAPicture() {
    QStringList names;
    for (const Format& format : readableFormats())
        names.append(QString::fromLatin1(format.name));
    const QString last = names.size() > 1 ? names.takeLast() : QString();
    const QString listed = last.isEmpty()
                               ? names.join(QString())
                               : names.join(QStringLiteral(", ")) + QStringLiteral(" hoặc ") + last;
    return QStringLiteral("Tệp này không phải là ảnh. Hãy chọn một ảnh %1.").arg(listed);
}

PictureFiles::Reading failed(QString why) {
    return {QImage(), std::move(why)};
}

// The size no larger than the pixel budget, keeping the shape; at least one pixel each way.
QSize withinBudget(QSize size, qint64 maxPixels) {
    const qint64 pixels = qint64(size.width()) * size.height();
    if (maxPixels <= 0 || pixels <= maxPixels)
        return size;
    const double scale = std::sqrt(double(maxPixels) / double(pixels));
    return QSize(std::max(1, int(size.width() * scale)), std::max(1, int(size.height() * scale)));
}

// A picture file as its reader sees it, noting how the reader's reads ended: whether one came back short of
// what it asked for, and whether the reader asked again once the file had nothing left.
class PictureDevice : public QIODevice {
public:
    explicit PictureDevice(const QString& path) : m_file(path) {}

    bool open() {
        return m_file.open(QIODevice::ReadOnly) &&
               QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // From now on, the reads count.
    void watchTheEnd() {
        m_cameShort = false;
        m_ranOut = false;
    }
    bool cameShort() const { return m_cameShort; }
    bool ranOut() const { return m_ranOut; }

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_file.size(); }
    bool seek(qint64 position) override { return QIODevice::seek(position) && m_file.seek(position); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 read = m_file.read(data, maxSize);
        if (read < maxSize)
            m_cameShort = true;
        if (read == 0 && maxSize > 0)
            m_ranOut = true;
        return read;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QFile m_file;
    bool m_cameShort = false;
    bool m_ranOut = false;
};

// Whether a reader's reads show its file cut short. Readers of two kinds leave different signs: those that
// ask for exactly the bytes they need next (BMP, PNG, the PBM family) come short only when the file ends
// early, and the BMP reader then draws what it never read; those that fill a buffer a block at a time (JPEG,
// GIF) come short at the end of every file, and show a cut one only by asking again once it has nothing
// left (the JPEG reader then fills what is missing with grey and reports a whole picture). Another format's
// reader (a plugin's, which may read its file whole) is left to report it itself.
bool cutShort(const QByteArray& format, const PictureDevice& file) {
    static const QList<QByteArray> exact{"bmp", "png", "pbm", "pgm", "ppm"};
    static const QList<QByteArray> blockwise{"jpeg", "jpg", "gif"};
    if (exact.contains(format))
        return file.cameShort() || file.ranOut();
    if (blockwise.contains(format))
        return file.ranOut();
    return false;
}

QString damaged() {
    return QStringLiteral("Không đọc được ảnh này: tệp bị hỏng hoặc chưa đầy đủ.");
}

// Whether a reader may hold the whole picture at the bits a pixel takes (Qt's limit on what a reader
// allocates): what cannot be read scaled is read whole first, which a very large picture cannot be.
bool fitsReadWhole(QSize size, int bitsPerPixel) {
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    return limitBytes <= 0 || qint64(size.width()) * size.height() * bitsPerPixel / 8 <= limitBytes;
}

PictureFiles::Reading tooLarge(QSize size) {
    return failed(QStringLiteral("Ảnh này quá lớn để mở (%1 × %2 điểm ảnh). Hãy chọn ảnh nhỏ hơn.")
                      .arg(size.width())
                      .arg(size.height()));
}

// The pixel format a reader names, or Format_Invalid for a value outside the enum: a reader's answer indexes
// Qt's tables, so one that a reader never set must not reach them.
QImage::Format checkedFormat(QImage::Format format) {
    return format > QImage::Format_Invalid && format < QImage::NImageFormats ? format
                                                                             : QImage::Format_Invalid;
}

bool sixteenBitsAChannel(QImage::Format format) {
    return format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64 ||
           format == QImage::Format_RGBA64_Premultiplied || format == QImage::Format_Grayscale16;
}

// Adds up the rows of a picture, 16 bits a channel as a PNG stores them (red, green, blue and, with alpha,
// alpha premultiplied, each high byte first), into the cells of a smaller one: each pixel of the result is
// the mean of the pixels that fall in it, at 8 bits.
class BoxScaler {
public:
    BoxScaler(QSize from, QSize to, bool alpha)
        : m_from(from), m_image(to, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32),
          m_channels(alpha ? 4 : 3), m_sums(size_t(to.width()) * 4), m_columnWidth(size_t(to.width())) {
        for (int x = 0; x < from.width(); ++x)
            ++m_columnWidth[size_t(qint64(x) * to.width() / from.width())];
    }
    bool ok() const { return !m_image.isNull(); }

    void addRow(const uchar* row) {
        const int line = int(qint64(m_y) * m_image.height() / m_from.height());
        if (line != m_line)
            flush();
        m_line = line;
        if (m_channels == 4)
            addCells<true>(row);
        else
            addCells<false>(row);
        ++m_rows;
        ++m_y;
    }
    QImage finish() {
        flush();
        return std::move(m_image);
    }

private:
    // The columns of a cell lie side by side: each cell's are added up in registers, then into its sums. With
    // alpha, the colours are added premultiplied (times the 16-bit alpha), so that a transparent pixel's colour
    // does not bleed into its cell.
    template <bool Alpha>
    void addCells(const uchar* row) {
        constexpr size_t step = Alpha ? 8 : 6;
        const uchar* pixel = row;
        for (size_t x = 0; x < m_columnWidth.size(); ++x) {
            quint64 red = 0;
            quint64 green = 0;
            quint64 blue = 0;
            quint64 alpha = 0;
            for (const uchar* end = pixel + m_columnWidth[x] * step; pixel != end; pixel += step) {
                const quint64 r = qFromBigEndian<quint16>(pixel);
                const quint64 g = qFromBigEndian<quint16>(pixel + 2);
                const quint64 b = qFromBigEndian<quint16>(pixel + 4);
                if constexpr (Alpha) {
                    const quint64 a = qFromBigEndian<quint16>(pixel + 6);
                    red += r * a;
                    green += g * a;
                    blue += b * a;
                    alpha += a;
                } else {
                    red += r;
                    green += g;
                    blue += b;
                }
            }
            quint64* sum = &m_sums[x * 4];
            sum[0] += red;
            sum[1] += green;
            sum[2] += blue;
            sum[3] += alpha;
        }
    }

    void flush() {
        if (m_rows == 0)
            return;
        auto* out = reinterpret_cast<QRgb*>(m_image.scanLine(m_line));
        for (size_t x = 0; x < m_columnWidth.size(); ++x) {
            // Means of 16-bit values, rounded to 8 bits; premultiplied colours are 16-bit values times an alpha.
            const quint64 count = quint64(m_columnWidth[x]) * quint64(m_rows) * 257;
            const quint64 colourCount = m_channels == 4 ? count * 65535 : count;
            quint64* sum = &m_sums[x * 4];
            const auto mean = [](quint64 total, quint64 n) { return int((total + n / 2) / n); };
            out[x] = qRgba(mean(sum[0], colourCount), mean(sum[1], colourCount), mean(sum[2], colourCount),
                           m_channels == 4 ? mean(sum[3], count) : 255);
            std::fill(sum, sum + 4, 0);
        }
        m_rows = 0;
    }

    QSize m_from;
    QImage m_image;
    int m_channels;
    std::vector<quint64> m_sums;
    std::vector<size_t> m_columnWidth; // how many columns read fall in each of the result's, left to right
    int m_y = 0;
    int m_line = 0;
    int m_rows = 0;
};

void readFromFile(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<QIODevice*>(png_get_io_ptr(png));
    if (file->read(reinterpret_cast<char*>(data), qint64(length)) != qint64(length))
        png_error(png, "cut short");
}

enum class PngRows { Read, Damaged, TooLarge };

// Reads the rows of a PNG into the scaler (made once the header is read) as they are stored, or an interlaced
// one whole at 8 bits a channel. Damaged when the file does not decode to its end. Only libpng's frames and
// readFromFile's lie between its errors and the setjmp, so no C++ object is skipped.
PngRows decodePngRows(png_structp png, png_infop info, const std::function<QSize(QSize)>& target,
                      std::optional<BoxScaler>& scaler, std::vector<uchar>& row, QImage& whole) {
    if (setjmp(png_jmpbuf(png)))
        return PngRows::Damaged;
    png_read_info(png, info);
    const QSize size(int(png_get_image_width(png, info)), int(png_get_image_height(png, info)));
    if (qint64(size.width()) * size.height() > PictureFiles::kMaxSourcePixels)
        return PngRows::TooLarge;
    const int colorType = png_get_color_type(png, info);
    const bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    const int passes = png_set_interlace_handling(png);
    if (passes > 1) {
        png_set_strip_16(png);
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
        png_set_bgr(png);
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
#else
        png_set_swap_alpha(png);
        png_set_filler(png, 0xff, PNG_FILLER_BEFORE);
#endif
    }
    png_read_update_info(png, info);
    // Rows read one at a time come as the file holds them, at 16 bits: the scaler adds them up as they are,
    // where making them 8-bit BGRA first cost libpng a third of the decoding again.
    const size_t pixelBytes = passes > 1 ? 4 : alpha ? 8 : 6;
    if (png_get_rowbytes(png, info) != size_t(size.width()) * pixelBytes)
        return PngRows::Damaged;
    const QImage::Format format = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    if (passes > 1) {
        // An interlaced picture comes in passes over the whole of it: it is read whole, at 8 bits a channel,
        // within the limit every picture read whole is held to.
        if (!fitsReadWhole(size, 32))
            return PngRows::TooLarge;
        whole = QImage(size, format);
        if (whole.isNull())
            return PngRows::Damaged;
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < size.height(); ++y)
                png_read_row(png, whole.scanLine(y), nullptr);
    } else {
        // Never enlarged: each cell of the result gathers at least one pixel.
        scaler.emplace(size, target(size).boundedTo(size), alpha);
        if (!scaler->ok())
            return PngRows::Damaged;
        row.resize(size_t(size.width()) * pixelBytes);
        for (int y = 0; y < size.height(); ++y) {
            png_read_row(png, row.data(), nullptr);
            scaler->addRow(row.data());
        }
    }
    png_read_end(png, nullptr);
    return PngRows::Read;
}

// A PNG of 16 bits a channel (its size as the header gives it), read a row at a time at 8 bits and added up
// into the size wanted: Qt's reader can only read it whole at 16 bits (8 bytes a pixel) before scaling it,
// seconds for a camera's picture. Refused as damaged when it does not decode (a file cut short among them),
// as too large when it has more than kMaxSourcePixels or, interlaced, is larger than a picture read whole may
// be; before a row is read.
PictureFiles::Reading readSixteenBitPng(QIODevice& file, QSize size,
                                        const std::function<QSize(QSize)>& target) {
    if (!file.seek(0))
        return failed(damaged());
    png_structp png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp failing, png_const_charp) { png_longjmp(failing, 1); },
        [](png_structp, png_const_charp) {});
    if (!png)
        return failed(damaged());
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return failed(damaged());
    }
    png_set_read_fn(png, &file, readFromFile);
    // Each chunk's CRC already guards the compressed bytes; zlib's second sum over twice a photo's bytes
    // would only add to the time.
    png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    std::optional<BoxScaler> scaler;
    std::vector<uchar> row;
    QImage whole;
    const PngRows read = decodePngRows(png, info, target, scaler, row, whole);
    png_destroy_read_struct(&png, &info, nullptr);
    if (read == PngRows::TooLarge)
        return tooLarge(size);
    if (read == PngRows::Damaged)
        return failed(damaged());
    if (scaler)
        return {scaler->finish(), QString()};
    const QSize wanted = target(whole.size());
    QImage image = wanted == whole.size()
                       ? std::move(whole)
                       : whole.scaled(wanted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                          : QImage::Format_RGB32),
            QString()};
}

PictureFiles::Reading readPicture(const QString& path, const std::function<QSize(QSize)>& target) {
    const QFileInfo info(path);
    PictureDevice file(path);
    if (!info.isFile() || !file.open())
        return failed(
            QStringLiteral("Không mở được tệp này: có thể tệp đã bị xoá hoặc bạn không có quyền đọc."));
    QImageReader reader(&file);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return failed(notAPicture());
    const QByteArray kind = reader.format();
    const QSize size = reader.size();
    // What the reader holds for one pixel of the whole picture (a 16-bit picture takes twice a photo's). A
    // reader knows it only once it has read the header: before that (a JPEG whose header does not read) its
    // answer is a value it never set.
    const QImage::Format format =
        size.isValid() ? checkedFormat(reader.imageFormat()) : QImage::Format_Invalid;
    if (kind == "png" && sixteenBitsAChannel(format))
        return readSixteenBitPng(file, size, target);
    if (size.isValid()) {
        const QSize wanted = target(size);
        if (wanted != size)
            reader.setScaledSize(wanted);
    }
    const int bitsPerPixel =
        format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    file.watchTheEnd();
    QImage image = reader.read();
    if (!image.isNull()) {
        if (cutShort(kind, file))
            return failed(damaged());
        // What is handed over is drawn, never edited at 16 bits a channel: half the memory.
        if (image.depth() > 32)
            image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                    : QImage::Format_RGB32);
        return {std::move(image), QString()};
    }
    if (size.isValid() && !fitsReadWhole(size, bitsPerPixel))
        return tooLarge(size);
    return failed(damaged());
}

// Names in the order a Vietnamese reader expects whatever the desktop's language ("Ảnh" among the A's,
// "Đ" after "D"), capitals or not.
QCollator namesCollator() {
    QCollator collator{QLocale(QLocale::Vietnamese, QLocale::Vietnam)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString canonical(const QString& path) {
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? QDir::cleanPath(path) : resolved;
}

} // namespace

QStringList PictureFiles::nameFilters() {
    QStringList patterns;
    for (const Format& format : readableFormats())
        patterns += format.patterns;
    return patterns;
}

QFileInfoList PictureFiles::pictures(const QString& folder) {
    QFileInfoList files = QDir(folder).entryInfoList(nameFilters(), QDir::Files, QDir::NoSort);
    const QCollator collator = namesCollator();
    std::sort(files.begin(), files.end(), [&collator](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    return files;
}

QFileInfoList PictureFiles::folders(const QString& folder) {
    QFileInfoList found = QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::NoSort);
    const QCollator collator = namesCollator();
    std::sort(found.begin(), found.end(), [&collator](const QFileInfo& a, const QFileInfo& b) {
        return collator.compare(a.fileName(), b.fileName()) < 0;
    });
    return found;
}

QList<PictureFiles::Place> PictureFiles::places() {
    const std::pair<QStandardPaths::StandardLocation, QString> wanted[] = {
        {QStandardPaths::PicturesLocation, QStringLiteral("Ảnh")},
        {QStandardPaths::DownloadLocation, QStringLiteral("Tải về")},
        {QStandardPaths::DesktopLocation, QStringLiteral("Màn hình nền")},
        {QStandardPaths::DocumentsLocation, QStringLiteral("Tài liệu")},
        {QStandardPaths::HomeLocation, QStringLiteral("Thư mục nhà")},
    };
    QList<Place> found;
    QStringList seen;
    for (const auto& [location, name] : wanted) {
        const QString path = QStandardPaths::writableLocation(location);
        if (path.isEmpty() || !QFileInfo(path).isDir() || seen.contains(canonical(path)))
            continue;
        seen.append(canonical(path));
        found.append({name, QDir::cleanPath(path)});
    }
    return found;
}

QString PictureFiles::startFolder(const QString& remembered) {
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return QDir::cleanPath(remembered);
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QFileInfo(pictures).isDir())
        return QDir::cleanPath(pictures);
    return QDir::homePath();
}

QString PictureFiles::displayName(const QString& folder) {
    const QString path = canonical(folder);
    for (const Place& place : places())
        if (canonical(place.path) == path)
            return place.name;
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

void PictureFiles::allowPhotoSizedReads() {
    const int limit = QImageReader::allocationLimit();
    if (limit > 0 && limit < kReaderLimitMegabytes)
        QImageReader::setAllocationLimit(kReaderLimitMegabytes);
}

PictureFiles::Reading PictureFiles::read(const QString& path, qint64 maxPixels) {
    return readPicture(path, [maxPixels](QSize size) { return withinBudget(size, maxPixels); });
}

PictureFiles::Reading PictureFiles::thumbnail(const QString& path, int side) {
    return readPicture(path, [side](QSize size) {
        // Scaled so that the shorter side covers the square, never enlarged; a very long strip stays
        // within a few squares' worth of pixels.
        const double scale =
            std::min(1.0, std::max(double(side) / size.width(), double(side) / size.height()));
        const QSize scaled(std::max(1, int(std::lround(size.width() * scale))),
                           std::max(1, int(std::lround(size.height() * scale))));
        return withinBudget(scaled, qint64(side) * side * 4);
    });
}

} // namespace platform::ui
