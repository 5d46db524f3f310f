#include "Platform/Foundation/InstanceLock.h"
#include "Platform/Foundation/ManualClock.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

// One holder per locked folder; a later start reaches the holder, and takes over once the holder is gone.
TEST(InstanceLock, OneHolderPerHomeAndALaterStartReachesIt) {
    TestHome home;
    const QString folder = home.filePath("home/Library");
    int comeForward = 0;
    auto holder = std::make_unique<platform::InstanceLock>(folder);
    ASSERT_TRUE(holder->tryLock());
    EXPECT_TRUE(QFileInfo(folder).isDir()); // made when missing
    holder->comeForwardRequested = [&comeForward] { ++comeForward; };

    platform::InstanceLock later(folder);
    EXPECT_FALSE(later.tryLock());
    EXPECT_TRUE(later.isHeldByAnother());
    EXPECT_TRUE(later.askHolderToComeForward());
    EXPECT_TRUE(waitFor([&] { return comeForward == 1; }));

    holder.reset();
    EXPECT_TRUE(later.tryLock());
}

// A holder that hangs has the question taken by the system all the same: the later start waits for its
// answer, on the clock, and hears that none came.
TEST(InstanceLock, AHolderThatHangsDoesNotAnswer) {
    TestHome home;
    const QString folder = home.filePath("home/Library");
    QThread thread;
    thread.start();
    QObject there;
    there.moveToThread(&thread);
    std::unique_ptr<platform::InstanceLock> holder;
    bool locked = false;
    QMetaObject::invokeMethod(
        &there,
        [&] {
            holder = std::make_unique<platform::InstanceLock>(folder);
            locked = holder->tryLock();
        },
        Qt::BlockingQueuedConnection);
    ASSERT_TRUE(locked);
    QSemaphore hanging;
    QMetaObject::invokeMethod(&there, [&hanging] { hanging.acquire(); }); // its loop stops here

    platform::ManualClock clock;
    platform::InstanceLock later(folder);
    EXPECT_FALSE(later.tryLock());
    EXPECT_TRUE(later.isHeldByAnother());
    QTimer::singleShot(0, [&clock] { clock.advance(platform::InstanceLock::kAnswerSeconds); });
    EXPECT_FALSE(later.askHolderToComeForward());

    hanging.release();
    QMetaObject::invokeMethod(
        &there, [&holder] { holder.reset(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}

namespace {

// The lock as the first of two starts close together holds it for a moment: taken, with nothing listening
// yet. Released by its destruction.
class LockedWithoutListening {
public:
    explicit LockedWithoutListening(const QString& folder)
        : m_folder(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~LockedWithoutListening() { release(); }
    bool take() { return m_folder >= 0 && ::flock(m_folder, LOCK_EX | LOCK_NB) == 0; }
    void release() {
        if (m_folder >= 0)
            ::close(m_folder);
        m_folder = -1;
    }

private:
    int m_folder;
};

} // namespace

// A holder that has the lock but does not listen yet is not one that hangs: the later start keeps trying to
// reach it and is answered once it listens. One that never listens is told as not answering, once the whole
// wait is over.
TEST(InstanceLock, AHolderNotListeningYetIsReachedWhenItListens) {
    TestHome home;
    const QString folder = home.filePath("home/Library");
    ASSERT_TRUE(QDir().mkpath(folder));
    platform::ManualClock clock;
    QObject context; // the steps below never run after the test
    {
        LockedWithoutListening first(folder);
        ASSERT_TRUE(first.take());
        platform::InstanceLock later(folder);
        EXPECT_FALSE(later.tryLock());
        EXPECT_TRUE(later.isHeldByAnother());
        std::unique_ptr<platform::InstanceLock> holder;
        bool listening = false;
        int comeForward = 0;
        QTimer::singleShot(0, &context, [&] {
            clock.advance(1); // tries that find nobody listening
            first.release();
            holder = std::make_unique<platform::InstanceLock>(folder);
            listening = holder->tryLock();
            holder->comeForwardRequested = [&comeForward] { ++comeForward; };
            clock.advance(platform::InstanceLock::kRetrySeconds);
        });
        EXPECT_TRUE(later.askHolderToComeForward());
        EXPECT_TRUE(listening);
        EXPECT_EQ(comeForward, 1);
    }
    {
        LockedWithoutListening hung(folder);
        ASSERT_TRUE(hung.take());
        platform::InstanceLock later(folder);
        EXPECT_FALSE(later.tryLock());
        const double start = clock.now();
        bool askingAtTheLastMoment = false;
        QTimer::singleShot(0, &context, [&] {
            clock.advance(platform::InstanceLock::kAnswerSeconds - 0.01);
            QTimer::singleShot(0, &context, [&] {
                askingAtTheLastMoment = true;
                clock.advance(0.01);
            });
        });
        EXPECT_FALSE(later.askHolderToComeForward());
        EXPECT_TRUE(askingAtTheLastMoment);
        EXPECT_GT(clock.now() - start, platform::InstanceLock::kAnswerSeconds - 0.001); // to the nanosecond
    }
}

// A folder that cannot be opened is not taken for another holder, and the reason is given.
TEST(InstanceLock, AnUnusableFolderIsNoHolder) {
    TestHome home;
    ASSERT_TRUE(QFile(home.filePath("file")).open(QIODevice::WriteOnly));
    ASSERT_TRUE(QFile::link(home.filePath("nowhere"), home.filePath("link")));
    for (const char* path : {"file", "file/Library", "link"}) {
        SCOPED_TRACE(path);
        platform::InstanceLock unusable(home.filePath(path));
        EXPECT_FALSE(unusable.tryLock());
        EXPECT_FALSE(unusable.isHeldByAnother());
        EXPECT_FALSE(unusable.errorString().isEmpty());
    }
}
