#include "Platform/Cloud/JsonStateFile.h"
#include "Platform/Foundation/SafeFile.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/stat.h>

namespace {

// The file's identity on disk: a rewrite puts a new file in its place.
ino_t inodeOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

// A state written again as the file holds it leaves the file as it is; a changed state, or a file that went
// missing, is written.
TEST(JsonStateFile, AStateTheFileHoldsIsNotWrittenAgain) {
    TestHome home;
    const platform::cloud::JsonStateFile file(home.filePath("state/push.json"));
    const QJsonObject state{{"badge", 0}, {"registered", true}};
    ASSERT_TRUE(file.write(state));
    const ino_t written = inodeOf(file.path());
    ASSERT_NE(written, ino_t(0));

    EXPECT_TRUE(file.write(state));
    EXPECT_EQ(inodeOf(file.path()), written);

    EXPECT_TRUE(file.write({{"badge", 2}, {"registered", true}}));
    EXPECT_NE(inodeOf(file.path()), written);
    EXPECT_EQ(file.read().value("badge").toInt(), 2);

    ASSERT_TRUE(QFile::remove(file.path()));
    EXPECT_TRUE(file.write(state));
    EXPECT_EQ(file.read(), state);
}

// A state that cannot be written whole (here a write that looked whole left an empty file, as on a full disk)
// leaves the state before it, and the failure is counted for the learner to be told.
TEST(JsonStateFile, AStateThatCannotBeWrittenWholeLeavesTheOneBefore) {
    TestHome home;
    const platform::cloud::JsonStateFile file(home.filePath("state/tracking.json"));
    const QJsonObject before{{"status", 3}};
    ASSERT_TRUE(file.write(before));
    const int failures = platform::safefile::failureCount();
    platform::safefile::setStepHook(
        [](platform::safefile::Step step) { return step == platform::safefile::Step::ReadBack ? EIO : 0; });
    EXPECT_FALSE(file.write({{"status", 1}}));
    platform::safefile::setStepHook({});
    EXPECT_EQ(file.read(), before);
    EXPECT_EQ(platform::safefile::failureCount(), failures + 1);
    EXPECT_EQ(QDir(home.filePath("state")).entryList(QDir::Files | QDir::Hidden), QStringList{"tracking.json"});
}
