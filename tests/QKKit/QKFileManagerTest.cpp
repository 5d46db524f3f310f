/*
 * Exercises QKFileManager's static file helpers against real files on disk. Each test creates a
 * TestHome and builds every path under home.path(). It lays out files and folders with writeFile
 * and QDir::mkpath, calls one helper, then checks both the returned bool and what is on disk
 * afterwards, using readFile and QFileInfo. Together the cases fix the folder layout under the
 * home, directory creation with and without intermediates, removal, copies and moves that refuse
 * to overwrite, JPEG writing that leaves the destination alone on failure, and the
 * backup-exclusion flag.
 */
#include "QKKit/Foundation/QKFileManager.h"

#include "Platform/Foundation/Folders.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE inside a void helper returns only from the helper. A failed open marks the test as
// failed, but the caller keeps running. The QFile closes when it goes out of scope, so the bytes
// are on disk before any later read.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// An unreadable or missing file yields an empty QByteArray, so a content comparison fails instead
// of aborting the test.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A 32×24 solid image, whose size is checked again after the JPEG round trip.
QImage sampleImage() {
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

} // namespace

TEST(QKFileManager, StandardFoldersHangOffTheHome) {
    TestHome home;
    const QDir root(QKFileManager::homeDirectory());
    // canonicalFilePath resolves symlinks on both sides, so a temp folder reached through a link
    // still compares equal.
    EXPECT_EQ(QFileInfo(root.path()).canonicalFilePath(), QFileInfo(home.path()).canonicalFilePath());
    EXPECT_EQ(QKFileManager::documentDirectory(), root.filePath("Documents"));
    EXPECT_EQ(QKFileManager::libraryDirectory(), root.filePath("Library"));
    EXPECT_EQ(QKFileManager::cacheDirectory(), root.filePath("Library/Caches"));
    // Unlike the other folders, the temp directory is not under the home; it is expected to equal
    // QDir::tempPath().
    EXPECT_EQ(QKFileManager::tempDirectory(), QDir::tempPath());
}

TEST(QKFileManager, CreateDirectoryAnswersWhetherAFolderIsThere) {
    TestHome home;
    writeFile(home.filePath("file"), "keep");
    QDir().mkpath(home.filePath("existing"));
    // Traced cases: "a/b/c" with intermediates creates all three levels. "x/y" without
    // intermediates fails because x is missing, and x is not created (checked at 66). An
    // "existing" folder reports true. "file" is a regular file, so creation fails even with
    // intermediates and its content stays "keep" (checked at 67). An empty path fails.
    const struct {
        const char* path; // under the home; null: an absent path
        bool intermediates;
        bool expected;
    } cases[] = {
        {"a/b/c", true, true},     {"x/y", false, false}, {"single", false, true},
        {"existing", false, true}, {"file", true, false}, {nullptr, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path ? c.path : "<absent>");
        const QString path = c.path ? home.filePath(c.path) : QString();
        EXPECT_EQ(QKFileManager::createDirectoryAt(path, c.intermediates), c.expected);
        // The empty-path case skips the isDir check, since there is no folder to inspect.
        if (c.path) {
            EXPECT_EQ(QFileInfo(path).isDir(), c.expected);
        }
    }
    EXPECT_FALSE(QFileInfo::exists(home.filePath("x")));
    EXPECT_EQ(readFile(home.filePath("file")), "keep");
}

TEST(QKFileManager, RemoveItemSafely) {
    TestHome home;
    writeFile(home.filePath("file"), "x");
    QDir().mkpath(home.filePath("folder/inner"));
    writeFile(home.filePath("folder/inner/f"), "x");

    // A missing item counts as removed. A file goes, and a folder goes together with its nested
    // contents. Only the empty path is reported as a failure.
    EXPECT_TRUE(QKFileManager::removeItemSafely(home.filePath("missing")));
    EXPECT_TRUE(QKFileManager::removeItemSafely(home.filePath("file")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("file")));
    EXPECT_TRUE(QKFileManager::removeItemSafely(home.filePath("folder")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("folder")));
    EXPECT_FALSE(QKFileManager::removeItemSafely(QString()));
}

TEST(QKFileManager, CopyAndMoveNeverOverwrite) {
    TestHome home;
    writeFile(home.filePath("source"), "new");
    writeFile(home.filePath("taken"), "old");

    // These refusals run before the successful move at 100, while "source" still exists. Both
    // files must keep their bytes.
    EXPECT_FALSE(QKFileManager::copyItem(home.filePath("source"), home.filePath("taken")));
    EXPECT_FALSE(QKFileManager::moveItem(home.filePath("source"), home.filePath("taken")));
    EXPECT_EQ(readFile(home.filePath("taken")), "old");
    EXPECT_EQ(readFile(home.filePath("source")), "new");

    // A missing source, an empty source and an empty destination all fail before anything is
    // written.
    EXPECT_FALSE(QKFileManager::copyItem(home.filePath("missing"), home.filePath("copy")));
    EXPECT_FALSE(QKFileManager::copyItem(QString(), home.filePath("copy")));
    EXPECT_FALSE(QKFileManager::moveItem(home.filePath("source"), QString()));

    EXPECT_TRUE(QKFileManager::copyItem(home.filePath("source"), home.filePath("copy")));
    EXPECT_EQ(readFile(home.filePath("copy")), "new");
    EXPECT_TRUE(QKFileManager::moveItem(home.filePath("source"), home.filePath("moved")));
    EXPECT_FALSE(QFileInfo::exists(home.filePath("source")));
    EXPECT_EQ(readFile(home.filePath("moved")), "new");
}

TEST(QKFileManager, CopiesAndMovesFoldersWithTheirContents) {
    TestHome home;
    QDir().mkpath(home.filePath("db/inner"));
    writeFile(home.filePath("db/inner/data"), "rows");

    EXPECT_TRUE(QKFileManager::copyItem(home.filePath("db"), home.filePath("db-copy")));
    EXPECT_EQ(readFile(home.filePath("db-copy/inner/data")), "rows");
    // Copying a folder into its own subtree fails. This runs before the move, so "db" is still in
    // place.
    EXPECT_FALSE(QKFileManager::copyItem(home.filePath("db"), home.filePath("db/inner/again")));

    EXPECT_TRUE(QKFileManager::moveItem(home.filePath("db"), home.filePath("db-moved")));
    EXPECT_EQ(readFile(home.filePath("db-moved/inner/data")), "rows");
    EXPECT_FALSE(QFileInfo::exists(home.filePath("db")));
}

// The destination starts with non-image bytes, which must be replaced. QImageReader identifies the
// format from the file content, not from the ".jpg" name.
TEST(QKFileManager, WriteImageReplacesTheDestinationWithAJpeg) {
    TestHome home;
    const QString path = home.filePath("avatar.jpg");
    writeFile(path, "not an image");

    ASSERT_TRUE(QKFileManager::writeImage(sampleImage(), path, 0.8));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "jpeg");
    EXPECT_EQ(reader.size(), QSize(32, 24));
    EXPECT_EQ(QDir(home.path()).entryList(QDir::Files), QStringList{"avatar.jpg"}); // no temporary left over

    // The third argument acts as a quality from 0 to 1. Writing at 0.0 must give a file no larger
    // than the one written at 0.8.
    const qint64 best = QFileInfo(path).size();
    ASSERT_TRUE(QKFileManager::writeImage(sampleImage(), path, 0.0));
    EXPECT_LE(QFileInfo(path).size(), best);
}

TEST(QKFileManager, WriteImageFailsWithoutTouchingTheDestination) {
    TestHome home;
    const QString path = home.filePath("keep.jpg");
    writeFile(path, "old");
    // A null image, an empty path and a path whose parent folder does not exist must all fail. The
    // earlier "old" file at a different path must stay byte-for-byte the same.
    EXPECT_FALSE(QKFileManager::writeImage(QImage(), path, 1.0));
    EXPECT_FALSE(QKFileManager::writeImage(sampleImage(), QString(), 1.0));
    EXPECT_FALSE(QKFileManager::writeImage(sampleImage(), home.filePath("no/such/folder/a.jpg"), 1.0));
    EXPECT_EQ(readFile(path), "old");
}

TEST(QKFileManager, BackupExclusionNeedsAnItem) {
    TestHome home;
    const QString folder = home.filePath("Databases");
    // A folder that does not exist yet cannot take the flag, so the call fails until mkpath
    // creates it.
    EXPECT_FALSE(QKFileManager::setICloudBackUpToItem(folder, true));
    EXPECT_FALSE(QKFileManager::setICloudBackUpToItem(QString(), true));

    QDir().mkpath(folder);
    // Passing true sets the exclusion that platform::folders::isExcludedFromBackup reads back, and
    // passing false clears it.
    EXPECT_TRUE(QKFileManager::setICloudBackUpToItem(folder, true));
    EXPECT_TRUE(platform::folders::isExcludedFromBackup(folder));
    EXPECT_TRUE(QKFileManager::setICloudBackUpToItem(folder, false));
    EXPECT_FALSE(platform::folders::isExcludedFromBackup(folder));
}
