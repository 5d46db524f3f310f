#include "Platform/Foundation/InstanceLock.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

} // namespace

// One holder per lock file; a later start reaches the holder, and takes over once the holder is gone,
// whatever it left in the file.
TEST(InstanceLock, OneHolderPerHomeAndALaterStartReachesIt) {
    TestHome home;
    const QString path = home.filePath("home/app.lock");
    // What a holder killed while writing the file leaves: the file, without its holder's details.
    QDir().mkpath(home.filePath("home"));
    ASSERT_TRUE(QFile(path).open(QIODevice::WriteOnly));
    int comeForward = 0;
    auto holder = std::make_unique<platform::InstanceLock>(path);
    ASSERT_TRUE(holder->tryLock());
    holder->comeForwardRequested = [&comeForward] { ++comeForward; };

    platform::InstanceLock later(path);
    EXPECT_FALSE(later.tryLock());
    EXPECT_TRUE(later.isHeldByAnother());
    EXPECT_TRUE(later.askHolderToComeForward());
    EXPECT_TRUE(waitFor([&] { return comeForward == 1; }));

    holder.reset();
    EXPECT_TRUE(later.tryLock());

    // A home where no lock file can be made is not taken for another holder.
    ASSERT_TRUE(QFile(home.filePath("file")).open(QIODevice::WriteOnly));
    platform::InstanceLock unusable(home.filePath("file/app.lock"));
    EXPECT_FALSE(unusable.tryLock());
    EXPECT_FALSE(unusable.isHeldByAnother());
}
