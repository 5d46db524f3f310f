#include "Platform/UI/PictureFiles.h"

#include <QCollator>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <functional>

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

// The pixel format a reader names, or Format_Invalid for a value outside the enum: a reader's answer indexes
// Qt's tables, so one that a reader never set must not reach them.
QImage::Format checkedFormat(QImage::Format format) {
    return format > QImage::Format_Invalid && format < QImage::NImageFormats ? format
                                                                             : QImage::Format_Invalid;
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
    // A format that cannot be read scaled is read whole first, which a very large picture cannot be.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 &&
        qint64(size.width()) * size.height() * bitsPerPixel / 8 > limitBytes)
        return failed(QStringLiteral("Ảnh này quá lớn để mở (%1 × %2 điểm ảnh). Hãy chọn ảnh nhỏ hơn.")
                          .arg(size.width())
                          .arg(size.height()));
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
