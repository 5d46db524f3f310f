/*
 * Checks QKDispatchQueue's scheduling: qk_mainAsync always defers to the event loop,
 * qk_mainAsyncSafe runs inline on the main thread but posts from other threads, qk_globalAsyncSafe
 * runs off the main thread, and empty blocks are ignored.
 */
#include "QKKit/Foundation/QKDispatchQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace {

bool onMainThread() {
    // The main thread is the one that owns the QCoreApplication.
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

} // namespace

TEST(QKDispatchQueue, MainAsyncNeverRunsBeforeReturning) {
    bool ran = false;
    QKDispatchQueue::qk_mainAsync([&] { ran = true; });
    EXPECT_FALSE(ran);
    // The posted block runs only when the event loop processes events.
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
}

TEST(QKDispatchQueue, MainAsyncSafeRunsInlineOnTheMainThread) {
    bool ran = false;
    QKDispatchQueue::qk_mainAsyncSafe([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(QKDispatchQueue, MainAsyncSafeFromAWorkerIsQueuedToTheMainThread) {
    bool ran = false;
    bool ranOnMain = false;
    bool ranInsideWorker = false;
    std::thread worker([&] {
        QKDispatchQueue::qk_mainAsyncSafe([&] {
            ran = true;
            ranOnMain = onMainThread();
        });
        // Read on the worker right after the call; join makes it visible to the test, and false
        // shows the block was queued rather than run inline.
        ranInsideWorker = ran;
    });
    worker.join();
    EXPECT_FALSE(ranInsideWorker);
    QCoreApplication::processEvents();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(ranOnMain);
}

TEST(QKDispatchQueue, GlobalAsyncRunsOffTheMainThread) {
    std::promise<bool> onMain;
    std::future<bool> result = onMain.get_future();
    QKDispatchQueue::qk_globalAsyncSafe(QKDispatchQueue::QoSClass::background,
                                        [&] { onMain.set_value(onMainThread()); });
    // The 5 s bound makes a block that never runs fail the test instead of hanging it.
    ASSERT_EQ(result.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_FALSE(result.get());
}

TEST(QKDispatchQueue, EmptyBlocksDoNothing) {
    QKDispatchQueue::qk_mainAsync({});
    QKDispatchQueue::qk_mainAsyncSafe({});
    QKDispatchQueue::qk_globalAsyncSafe(QKDispatchQueue::QoSClass::utility, {});
    // The test passes as long as dispatching and processing the empty blocks does not crash.
    QCoreApplication::processEvents();
}
