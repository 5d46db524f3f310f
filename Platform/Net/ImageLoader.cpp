#include "Platform/Net/ImageLoader.h"

#include "Platform/Cloud/CloudServices.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Foundation/Folders.h"
#include "Platform/Net/JpegLayout.h"
#include "Platform/UI/DeviceProfile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>
#include <cmath>

namespace platform::net {

namespace {

constexpr qint64 kDiskCacheBytes = 100LL * 1024 * 1024;
constexpr int kMemoryCacheKilobytes = 64 * 1024;

// Owned by the application object, so that its network access ends before Qt does.
QPointer<ImageLoader>& sharedInstance() {
    static QPointer<ImageLoader> instance;
    return instance;
}

bool isTransient(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

bool isHttp(const QUrl& url) {
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

// What is read for an address: the process's file store reads its own addresses (those of earlier versions
// too) from the file they name in its folder, so that a home moved or copied elsewhere keeps its pictures and
// no address of the store leads outside that folder; none when the store holds no such file.
std::optional<QUrl> readableAddress(const QUrl& url) {
    cloud::CloudServices* services = cloud::CloudServices::shared();
    if (isHttp(url) || !services)
        return url;
    const cloud::FileStore& files = services->files();
    if (!files.isDownloadURL(url))
        return url;
    const std::optional<QString> file = files.fileOf(url);
    return file ? std::optional(QUrl::fromLocalFile(*file)) : std::nullopt;
}

// The pixels a view shows a picture at: its fixed size when it has one (a cell's picture box), else the
// phone's screen, at the view's pixel density.
QSize shownPixels(QObject* view) {
    const auto* widget = qobject_cast<const QWidget*>(view);
    QSizeF points = platform::ui::DeviceProfile::current().size;
    if (widget && widget->minimumSize() == widget->maximumSize() && !widget->minimumSize().isEmpty())
        points = widget->minimumSize();
    const qreal ratio = widget ? widget->devicePixelRatioF() : 1.0;
    return (points * ratio).toSize().expandedTo(QSize(1, 1));
}

// The size a picture is decoded at: scaled down until one side is no larger than the shown size needs
// (so that it still covers it), never enlarged; a very long strip stays within a few screens' worth.
QSize coveringSize(QSize picture, QSize shown) {
    const double scale = std::min(
        1.0, std::max(double(shown.width()) / picture.width(), double(shown.height()) / picture.height()));
    QSize size(std::max(1, int(std::lround(picture.width() * scale))),
               std::max(1, int(std::lround(picture.height() * scale))));
    const double budget = 4.0 * shown.width() * shown.height();
    if (double(size.width()) * size.height() > budget) {
        const double shrink = std::sqrt(budget / (double(size.width()) * size.height()));
        size = QSize(std::max(1, int(size.width() * shrink)), std::max(1, int(size.height() * shrink)));
    }
    return size;
}

// Runs on a worker thread. The header is read first: what is too large or too costly to decode is refused
// before a pixel is.
QImage decodedPicture(const QByteArray& bytes, QSize shown, QString& failure) {
    // A JPEG's segments are walked before the reader reads its header (its cost grows faster than their
    // number): bytes the walk does not follow to the end marker may hide scans the decoder would still read.
    if (JpegLayout::isJpeg(bytes) &&
        !JpegLayout::read(bytes, ImageLoader::kMaxScans, ImageLoader::kMaxSegments).wellFormed) {
        failure = QStringLiteral("The image is too large to show.");
        return {};
    }
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    const QSize size = reader.canRead() ? reader.size() : QSize();
    if (size.isEmpty()) {
        failure = QStringLiteral("The downloaded data is no image.");
        return {};
    }
    if (qint64(size.width()) * size.height() > ImageLoader::kMaxPixels) {
        failure = QStringLiteral("The image is too large to show.");
        return {};
    }
    const QSize wanted = coveringSize(size, shown);
    if (wanted != size)
        reader.setScaledSize(wanted);
    QImage image = reader.read();
    if (image.isNull())
        failure = QStringLiteral("The downloaded data is no image.");
    return image;
}

} // namespace

struct ImageLoader::Task {
    quint64 number = 0;
    QUrl url;
    QSize shown;
    QString key; // the address and the size it is decoded at
    Display display;
    Completion completion;
    QPointer<QNetworkReply> reply;
    QMetaObject::Connection viewDestroyed;
};

ImageLoader::ImageLoader(const QString& cacheFolder, QObject* parent) : QObject(parent) {
    m_diskCache = new QNetworkDiskCache(&m_network);
    m_diskCache->setCacheDirectory(cacheFolder);
    m_diskCache->setMaximumCacheSize(kDiskCacheBytes);
    m_network.setCache(m_diskCache);
    m_memory.setMaxCost(kMemoryCacheKilobytes);
    m_decoders = new QThreadPool(this);
    m_decoders->setMaxThreadCount(2);
}

ImageLoader::~ImageLoader() {
    while (!m_tasks.empty())
        cancel(m_tasks.begin()->first);
    // A decode still running answers into a loader that is gone: its answer is dropped with the loader.
    m_decoders->waitForDone();
}

ImageLoader& ImageLoader::shared() {
    auto& instance = sharedInstance();
    if (!instance)
        instance = new ImageLoader(QDir(platform::folders::caches()).filePath(QStringLiteral("ImageCache")),
                                   QCoreApplication::instance());
    return *instance;
}

void ImageLoader::resetShared() {
    delete sharedInstance();
}

void ImageLoader::setImage(QLabel* view, const std::optional<QUrl>& url, const QPixmap& placeholder,
                           Options options, Completion completion) {
    const QPointer<QLabel> label(view);
    auto display = [label](const QPixmap& image) {
        if (!label)
            return;
        if (image.isNull())
            label->clear();
        else
            label->setPixmap(image);
    };
    setImage(static_cast<QObject*>(view), std::move(display), url, placeholder, options,
             std::move(completion));
}

void ImageLoader::setImage(QObject* view, Display display, const std::optional<QUrl>& url,
                           const QPixmap& placeholder, Options options, Completion completion) {
    if (!view)
        return;
    cancel(view);
    display(placeholder);
    auto answerNow = [&](const QPixmap& image, const QString& error) {
        if (completion)
            completion(image, error.isEmpty() ? std::nullopt : std::optional(error));
    };
    if (!url || url->isEmpty() || !url->isValid())
        return answerNow({}, QStringLiteral("There is no image address."));
    const QSize shown = shownPixels(view);
    const QString address = url->toString(QUrl::FullyEncoded);
    const QString key = address + QStringLiteral("#%1x%2").arg(shown.width()).arg(shown.height());
    if (!(options & RetryFailed) && m_failed.contains(address))
        return answerNow({}, QStringLiteral("The image address failed before."));
    if (const QPixmap* cached = m_memory.object(key)) {
        display(*cached);
        if (!(options & RefreshCached) || !isHttp(*url))
            return answerNow(*cached, {});
    }

    auto task = std::make_unique<Task>();
    task->number = m_nextTaskNumber++;
    task->url = *url;
    task->shown = shown;
    task->key = key;
    task->display = std::move(display);
    task->completion = std::move(completion);
    task->viewDestroyed = connect(view, &QObject::destroyed, this, [this, view] { cancel(view); });
    const quint64 number = task->number;

    std::optional<QString> failure;
    const std::optional<QUrl> readable = readableAddress(*url);
    if (m_switches.takeFailNext())
        failure = QStringLiteral("The image could not be loaded.");
    else if (m_switches.isOffline() && isHttp(*url))
        failure = QStringLiteral("The Internet connection appears to be offline.");
    else if (!readable)
        failure = QStringLiteral("The file store holds no such picture.");
    if (!failure) {
        QNetworkRequest request(*readable);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, options & RefreshCached
                                                                             ? QNetworkRequest::PreferNetwork
                                                                             : QNetworkRequest::PreferCache);
        if (options & HighPriority)
            request.setPriority(QNetworkRequest::HighPriority);
        task->reply = m_network.get(request);
        connect(task->reply, &QNetworkReply::finished, this,
                [this, view, number] { replyFinished(view, number); });
    }
    m_tasks[view] = std::move(task);
    if (failure) // the answer comes later, like a network's
        QMetaObject::invokeMethod(
            this, [this, view, number, failure] { finish(view, number, {}, failure); }, Qt::QueuedConnection);
}

void ImageLoader::cancel(QObject* view) {
    const auto found = m_tasks.find(view);
    if (found == m_tasks.end())
        return;
    std::unique_ptr<Task> task = std::move(found->second);
    m_tasks.erase(found);
    disconnect(task->viewDestroyed);
    if (task->reply) {
        disconnect(task->reply, nullptr, this, nullptr);
        task->reply->abort();
        task->reply->deleteLater();
    }
}

void ImageLoader::replyFinished(QObject* view, quint64 taskNumber) {
    const auto found = m_tasks.find(view);
    if (found == m_tasks.end() || found->second->number != taskNumber || !found->second->reply)
        return;
    QNetworkReply* reply = found->second->reply;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        return finish(view, taskNumber, {}, reply->errorString(), !isTransient(reply->error()));
    decode(view, taskNumber, reply->readAll());
}

void ImageLoader::decode(QObject* view, quint64 taskNumber, QByteArray bytes) {
    const QSize shown = m_tasks.at(view)->shown;
    m_decoders->start([this, view, taskNumber, bytes = std::move(bytes), shown] {
        QString failure;
        QImage image = decodedPicture(bytes, shown, failure);
        // Back on the main thread, where pictures become pixmaps; the task may be gone by then.
        QMetaObject::invokeMethod(
            this,
            [this, view, taskNumber, image = std::move(image), failure] {
                if (image.isNull())
                    return finish(view, taskNumber, {}, failure, true);
                finish(view, taskNumber, QPixmap::fromImage(image), std::nullopt);
            },
            Qt::QueuedConnection);
    });
}

void ImageLoader::finish(QObject* view, quint64 taskNumber, const QPixmap& image,
                         const std::optional<QString>& error, bool rememberFailure) {
    const auto found = m_tasks.find(view);
    if (found == m_tasks.end() || found->second->number != taskNumber)
        return;
    std::unique_ptr<Task> task = std::move(found->second);
    m_tasks.erase(found);
    disconnect(task->viewDestroyed);
    const QString address = task->url.toString(QUrl::FullyEncoded);
    if (error) {
        if (rememberFailure)
            m_failed.insert(address);
    } else {
        m_failed.remove(address);
        const int kilobytes = qMax<qint64>(1, qint64(image.width()) * image.height() * 4 / 1024);
        m_memory.insert(task->key, new QPixmap(image), kilobytes);
        task->display(image);
    }
    if (task->completion)
        task->completion(image, error);
}

} // namespace platform::net
