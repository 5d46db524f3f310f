#include "Platform/UI/PictureFiles.h"

#include <QDateTime>
#include <QDir>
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

PictureFiles::Reading readPicture(const QString& path, const std::function<QSize(QSize)>& target) {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        return failed(
            QStringLiteral("Không mở được tệp này: có thể tệp đã bị xoá hoặc bạn không có quyền đọc."));
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return failed(notAPicture());
    const QSize size = reader.size();
    if (size.isValid()) {
        const QSize wanted = target(size);
        if (wanted != size)
            reader.setScaledSize(wanted);
    }
    QImage image = reader.read();
    if (!image.isNull())
        return {std::move(image), QString()};
    // A format that cannot be read scaled is read whole first, which a very large picture cannot be.
    const qint64 limitBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limitBytes > 0 && qint64(size.width()) * size.height() * 4 > limitBytes)
        return failed(QStringLiteral("Ảnh này quá lớn để mở (%1 × %2 điểm ảnh). Hãy chọn ảnh nhỏ hơn.")
                          .arg(size.width())
                          .arg(size.height()));
    return failed(QStringLiteral("Không đọc được ảnh này: tệp bị hỏng hoặc chưa đầy đủ."));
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
    std::sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        const QDateTime ta = a.lastModified();
        const QDateTime tb = b.lastModified();
        if (ta != tb)
            return ta > tb;
        return a.fileName().compare(b.fileName(), Qt::CaseInsensitive) < 0;
    });
    return files;
}

QFileInfoList PictureFiles::folders(const QString& folder) {
    return QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot,
                                      QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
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
