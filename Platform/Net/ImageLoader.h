#pragma once

#include "Platform/Cloud/ServiceSwitches.h"

#include <QCache>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QSize>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QLabel;
class QNetworkDiskCache;
class QThreadPool;

namespace platform::net {

// Downloads pictures for image views, from http(s) addresses, the file store's (read from the file they
// name in the store's folder of this home: FileStore::fileOf) and file addresses, with two caches: decoded
// pictures in memory (bounded), and the server's responses on disk (under Library/Caches/ImageCache for the
// process's loader). A view loads one address at a time: a new load, or cancel(), ends the one before
// and its completion never runs. The placeholder shows until the picture arrives and stays when the load
// fails. Offline, http addresses fail; a failing call fails whatever the address.
//
// Pictures are decoded on a worker thread, scaled down to cover the size they are shown at (a view's fixed
// size, else the phone's screen) at the view's pixel density. A picture over kMaxPixels, or a JPEG whose
// segments do not walk whole to its end marker, or of more than kMaxScans scans (each a pass over the whole
// picture) or kMaxSegments segments (a reader pays more than their number for them), is not decoded: it
// fails, and the placeholder stays.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    enum Option {
        RetryFailed = 1,     // try an address that failed before (else it fails at once)
        ProgressiveLoad = 2, // accepted; pictures are drawn once complete
        RefreshCached = 4,   // ask the server whether a cached picture changed, after showing the cached one
        HighPriority = 8,
    };
    using Options = int;
    using Completion = std::function<void(const QPixmap& image, const std::optional<QString>& error)>;
    // Shows a picture in a view; a null picture clears it.
    using Display = std::function<void(const QPixmap& image)>;

    static constexpr qint64 kMaxPixels = 8192LL * 4096;
    static constexpr int kMaxScans = 32;
    // Far more than any encoder writes: a progressive picture's tables and scans, profiles, camera data.
    static constexpr int kMaxSegments = 256;

    explicit ImageLoader(const QString& cacheFolder, QObject* parent = nullptr);
    ~ImageLoader() override;

    // The process's loader, made at first use and owned by the application object; resetShared() ends
    // it (tests that change the home).
    static ImageLoader& shared();
    static void resetShared();

    void setImage(QLabel* view, const std::optional<QUrl>& url, const QPixmap& placeholder = {},
                  Options options = 0, Completion completion = {});
    // For views that draw pictures their own way.
    void setImage(QObject* view, Display display, const std::optional<QUrl>& url,
                  const QPixmap& placeholder = {}, Options options = 0, Completion completion = {});
    void cancel(QObject* view);
    bool isLoading(QObject* view) const { return m_tasks.count(view) != 0; }

    // Drops the decoded pictures (as under memory pressure); the disk cache stays.
    void clearMemoryCache() { m_memory.clear(); }
    QNetworkDiskCache* diskCache() const { return m_diskCache; }

    cloud::ServiceSwitches& switches() { return m_switches; }

private:
    struct Task;
    // A failure is remembered for the address unless it was the network's, which may pass.
    void finish(QObject* view, quint64 taskNumber, const QPixmap& image, const std::optional<QString>& error,
                bool rememberFailure = false);
    void replyFinished(QObject* view, quint64 taskNumber);
    // Decodes the bytes off the main thread; the answer comes back to finish().
    void decode(QObject* view, quint64 taskNumber, QByteArray bytes);

    QNetworkAccessManager m_network;
    QNetworkDiskCache* m_diskCache = nullptr; // owned by m_network
    QCache<QString, QPixmap> m_memory;
    QSet<QString> m_failed;
    QThreadPool* m_decoders = nullptr; // owned
    std::unordered_map<QObject*, std::unique_ptr<Task>> m_tasks;
    quint64 m_nextTaskNumber = 1;
    cloud::ServiceSwitches m_switches;
};

} // namespace platform::net
