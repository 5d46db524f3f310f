// One app per home, through the program itself: a second start on the same home brings the first forward and
// ends, a start after the first was killed takes the home over, and a home that cannot be locked is not used.
#include "AppProgram.h"
#include "support/TestHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include <functional>

TEST(SingleInstance, ASecondStartOnTheSameHomeBringsTheFirstForwardAndEnds) {
    TestHome home;
    AppProgram first(home.path());
    ASSERT_TRUE(first.waitForOutput("Databases open: 9 of 9")) << first.output().toStdString();

    AppProgram second(home.path());
    ASSERT_TRUE(second.waitForEnd());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.output().contains("already open")) << second.output().toStdString();
    EXPECT_TRUE(second.output().contains("comes forward")) << second.output().toStdString();
    EXPECT_FALSE(second.output().contains("Databases open")) << second.output().toStdString();
    EXPECT_TRUE(first.isRunning());

    // A home whose app was killed is free for the next start.
    first.kill();
    AppProgram third(home.path());
    EXPECT_TRUE(third.waitForOutput("Databases open: 9 of 9")) << third.output().toStdString();
}

// A start whose lock is held by an app that hangs (stopped here, then killed while it was asked) does not end
// without a word: it says in a window that Tarvela seems open but is not answering, and opens nothing.
TEST(SingleInstance, AStartWhoseHolderDoesNotAnswerSaysSoInAWindow) {
    TestHome home;
    AppProgram first(home.path());
    ASSERT_TRUE(first.waitForOutput("Databases open: 9 of 9")) << first.output().toStdString();
    ASSERT_EQ(::kill(pid_t(first.processId()), SIGSTOP), 0);

    AppProgram second(home.path());
    ASSERT_TRUE(second.waitForOutput("asking it to come forward")) << second.output().toStdString();
    first.kill();
    ASSERT_TRUE(second.waitForOutput("does not answer")) << second.output().toStdString();
    EXPECT_TRUE(second.output().contains(home.path())) << second.output().toStdString();
    EXPECT_FALSE(second.output().contains("comes forward")) << second.output().toStdString();
    EXPECT_TRUE(second.isRunning()) << "ended without its window: " << second.output().toStdString();
    EXPECT_FALSE(second.output().contains("Databases open")) << second.output().toStdString();
}

// The lock the app holds is the system's lock on the home's Library folder itself, which nobody can delete or
// replace under it as they could a lock file: a second lock on that folder is refused while the app runs, and
// is free as soon as the app has ended, however it ended.
TEST(SingleInstance, TheRunningAppHoldsTheSystemsLockOnItsLibrary) {
    TestHome home;
    AppProgram first(home.path());
    ASSERT_TRUE(first.waitForOutput("Databases open: 9 of 9")) << first.output().toStdString();
    const int library =
        ::open(QFile::encodeName(home.filePath("Library")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(library, 0);
    EXPECT_NE(::flock(library, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);

    first.kill();
    EXPECT_EQ(::flock(library, LOCK_EX | LOCK_NB), 0);
    ::close(library);
}

// A home whose lock cannot be taken for any reason is not used at all: the start says why on standard error
// and in a window that stays until the person closes it, and opens nothing.
TEST(SingleInstance, AHomeWhoseLockCannotBeTakenDoesNotStartAndSaysWhy) {
    const struct {
        const char* name;
        std::function<bool(const QString& library)> make;
    } cases[] = {
        {"a file in place of the Library", [](const QString& library) { return QFile(library).open(QIODevice::WriteOnly); }},
        {"a link to nowhere in place of the Library",
         [](const QString& library) { return QFile::link(library + "-gone", library); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        const QString library = home.filePath("Library");
        ASSERT_TRUE(c.make(library));
        AppProgram app(home.path());
        ASSERT_TRUE(app.waitForOutput("cannot be locked")) << app.output().toStdString();
        EXPECT_TRUE(app.output().contains(library)) << app.output().toStdString();
        EXPECT_TRUE(app.isRunning()) << "ended without its window: " << app.output().toStdString();
        EXPECT_FALSE(app.output().contains("Databases open")) << app.output().toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.filePath("Library/AppDatabase")));
    }
}
