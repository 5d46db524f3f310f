#include "Platform/Foundation/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>

namespace platform::mainqueue {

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

void globalAsync(std::function<void()> work) {
    if (work)
        QThreadPool::globalInstance()->start(std::move(work));
}

} // namespace platform::mainqueue
