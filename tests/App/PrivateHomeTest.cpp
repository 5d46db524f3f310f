// The home's Library is its owner's alone after a start: what an earlier version made open to other accounts
// is closed, and what the app makes is private from the start, whatever the creation mask it was started with.
// The start also clears what writes stopped by a kill left there.
#include "AppProgram.h"
#include "support/TestHome.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode : 0;
}

// The entries under the folder (itself included, links left out) that group or others may use.
QStringList openToOthers(const QString& folder) {
    QStringList open;
    QStringList paths{folder};
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    for (const QString& path : paths) {
        const mode_t mode = modeOf(path);
        if (!S_ISLNK(mode) && (mode & (S_IRWXG | S_IRWXO)) != 0)
            open << QStringLiteral("%1 %2").arg(mode & 07777, 4, 8, QLatin1Char('0')).arg(path);
    }
    return open;
}

} // namespace

TEST(PrivateHome, AfterAStartNothingUnderTheLibraryIsOpenToOtherAccounts) {
    TestHome home;
    const QDir library(home.filePath("Library"));
    // A home as earlier versions left it: folders 0755, files 0644, and a link to a file outside.
    const mode_t previousMask = ::umask(022);
    ASSERT_TRUE(QDir().mkpath(library.filePath("Preferences")));
    ASSERT_TRUE(QDir().mkpath(library.filePath("CloudService/files")));
    for (const char* name : {"Preferences/com.tarvela.app.json", "CloudService/session.json"}) {
        QFile file(library.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    QFile outside(home.filePath("outside.txt"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.close();
    ASSERT_TRUE(QFile::link(outside.fileName(), library.filePath("outside-link")));
    ASSERT_FALSE(openToOthers(library.path()).isEmpty());

    AppProgram app(home.path());
    ::umask(previousMask);
    ASSERT_TRUE(app.waitForOutput("Databases open: 9 of 9")) << app.output().toStdString();

    EXPECT_EQ(openToOthers(library.path()), QStringList());
    // New files among them: the history and its log, made by this start.
    EXPECT_TRUE(QFileInfo::exists(library.filePath("AppDatabase/QRVUserHistory600.realm")));
    // A link is not followed out of the home.
    EXPECT_EQ(modeOf(outside.fileName()) & 0777, mode_t(0644));
}

// The creation mask is private before the first folder is made: a first start, even from a shell whose mask
// lets others read, finds nothing to close.
TEST(PrivateHome, AFirstStartMakesNothingOpenToOtherAccounts) {
    TestHome home;
    const mode_t previousMask = ::umask(022);
    AppProgram app(home.path());
    ::umask(previousMask);
    ASSERT_TRUE(app.waitForOutput("Databases open: 9 of 9")) << app.output().toStdString();
    EXPECT_FALSE(app.output().contains("open to other accounts")) << app.output().toStdString();
    EXPECT_EQ(openToOthers(home.filePath("Library")), QStringList());
}

// What a write stopped by a kill left under the Library (this program's temporaries, an upload's among them)
// is gone after the next start; a person's own file of a like name stays, whatever is beside it.
TEST(PrivateHome, TemporariesOfAStoppedWriteAreRemovedAtTheNextStart) {
    TestHome home;
    const QDir library(home.filePath("Library"));
    const QStringList leftovers = {"CloudService/session.json.saving-Ab12Cd",
                                   "Ads/tracking.json.saving-00aZ9b",
                                   "Preferences/com.tarvela.app.json.saving-q1W2e3",
                                   "CloudService/Files/BusinessProfileImages/A1.jpg.saving-XyZabc"};
    const QStringList kept = {"CloudService/session.json",
                              "CloudService/session.json.backup",
                              "CloudService/session.json.q1W2e3",
                              "CloudService/notes.json",
                              "CloudService/notes.json.before",
                              "CloudService/notes.json.saving-Ab12C",
                              "CloudService/notes.json.saving-Ab12Cd.txt",
                              "Preferences/com.tarvela.app.json",
                              "Preferences/com.tarvela.app.json.backup",
                              "Preferences/com.tarvela.app.json.last-good.bak123",
                              "CloudService/Files/BusinessProfileImages/A1.jpg",
                              "CloudService/Files/BusinessProfileImages/A1.jpg.q1W2e3",
                              ".saving-Ab12Cd"};
    for (const QString& name : leftovers + kept) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(library.filePath(name)).absolutePath()));
        QFile file(library.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{}");
    }
    AppProgram app(home.path());
    ASSERT_TRUE(app.waitForOutput("Databases open: 9 of 9")) << app.output().toStdString();
    for (const QString& name : leftovers)
        EXPECT_FALSE(QFileInfo::exists(library.filePath(name))) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(library.filePath(name))) << name.toStdString();
}
