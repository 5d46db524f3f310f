#include "Platform/Net/ImageLoader.h"

#include "Platform/Foundation/Folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>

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

} // namespace

struct ImageLoader::Task {
    quint64 number = 0;
    QUrl url;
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
}

ImageLoader::~ImageLoader() {
    while (!m_tasks.empty())
        cancel(m_tasks.begin()->first);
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
    const QString key = url->toString(QUrl::FullyEncoded);
    if (!(options & RetryFailed) && m_failed.contains(key))
        return answerNow({}, QStringLiteral("The image address failed before."));
    if (const QPixmap* cached = m_memory.object(key)) {
        display(*cached);
        if (!(options & RefreshCached) || !isHttp(*url))
            return answerNow(*cached, {});
    }

    auto task = std::make_unique<Task>();
    task->number = m_nextTaskNumber++;
    task->url = *url;
    task->display = std::move(display);
    task->completion = std::move(completion);
    task->viewDestroyed = connect(view, &QObject::destroyed, this, [this, view] { cancel(view); });
    const quint64 number = task->number;

    std::optional<QString> failure;
    if (m_switches.takeFailNext())
        failure = QStringLiteral("The image could not be loaded.");
    else if (m_switches.isOffline() && isHttp(*url))
        failure = QStringLiteral("The Internet connection appears to be offline.");
    if (!failure) {
        QNetworkRequest request(*url);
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
    QImage image;
    if (!image.loadFromData(reply->readAll()))
        return finish(view, taskNumber, {}, QStringLiteral("The downloaded data is no image."), true);
    finish(view, taskNumber, QPixmap::fromImage(std::move(image)), std::nullopt);
}

void ImageLoader::finish(QObject* view, quint64 taskNumber, const QPixmap& image,
                         const std::optional<QString>& error, bool rememberFailure) {
    const auto found = m_tasks.find(view);
    if (found == m_tasks.end() || found->second->number != taskNumber)
        return;
    std::unique_ptr<Task> task = std::move(found->second);
    m_tasks.erase(found);
    disconnect(task->viewDestroyed);
    const QString key = task->url.toString(QUrl::FullyEncoded);
    if (error) {
        if (rememberFailure)
            m_failed.insert(key);
    } else {
        m_failed.remove(key);
        const int kilobytes = qMax<qint64>(1, qint64(image.width()) * image.height() * 4 / 1024);
        m_memory.insert(key, new QPixmap(image), kilobytes);
        task->display(image);
    }
    if (task->completion)
        task->completion(image, error);
}

} // namespace platform::net
