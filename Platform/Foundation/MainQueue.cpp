/*
 * Posts work to the main thread as queued calls on the application object, and sends background
 * work to a pool chosen under one mutex: the program's own while a BackgroundPool lives, else Qt's
 * global pool. Empty work is dropped by every entry point, and async also drops work when no
 * application exists.
 */
#include "Platform/Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

#include <mutex>

namespace platform::mainqueue {

// False before any QCoreApplication exists, so asyncSafe then hands the work to async, which drops
// it.
bool isMainThread() {
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void async(std::function<void()> work) {
    auto* app = QCoreApplication::instance();
    if (!work || !app)
        return;
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}

void asyncSafe(std::function<void()> work) {
    if (!work)
        return;
    if (isMainThread())
        work();
    else
        async(std::move(work));
}

namespace {
std::mutex s_poolMutex; // guards s_pool
QThreadPool* s_pool = nullptr;
} // namespace

void globalAsync(std::function<void()> work) {
    if (!work)
        return;
    // The lock is held through the start, so the destructor cannot clear and delete the pool
    // between the choice and the start.
    const std::lock_guard<std::mutex> lock(s_poolMutex);
    (s_pool ? s_pool : QThreadPool::globalInstance())->start(std::move(work));
}

BackgroundPool::BackgroundPool() {
    const std::lock_guard<std::mutex> lock(s_poolMutex);
    s_pool = new QThreadPool;
}

BackgroundPool::~BackgroundPool() {
    QThreadPool* pool = nullptr;
    {
        const std::lock_guard<std::mutex> lock(s_poolMutex);
        pool = s_pool;
    }
    // Work that runs may still give work to the pool while it is waited for: the pool stays installed.
    pool->clear();
    pool->waitForDone();
    {
        const std::lock_guard<std::mutex> lock(s_poolMutex);
        s_pool = nullptr;
    }
    delete pool;
}

} // namespace platform::mainqueue
