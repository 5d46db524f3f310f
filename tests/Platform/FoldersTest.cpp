#include "Platform/Foundation/Folders.h"
#include "Platform/Foundation/UserDefaults.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

// The Library is made at the first lookup of a home. Moved away under the running app, it is not made again
// by a later lookup (a new one would be a home that this app holds no lock on, where a second start would
// work beside it): the lookup says so in the log, once, and the settings written afterwards fail rather than
// go into a new Library.
TEST(Folders, ALibraryGoneUnderTheRunningAppIsNotMadeAgain) {
    TestHome home;
    const QString library = platform::folders::library();
    EXPECT_EQ(library, home.filePath("Library"));
    EXPECT_TRUE(QFileInfo(library).isDir());
    platform::UserDefaults& settings = platform::UserDefaults::standard();
    settings.setValue("kQRVLicenseIsLearning", 3);

    ASSERT_TRUE(QDir().rename(library, home.filePath("Library-moved")));
    EXPECT_EQ(platform::folders::library(), library);
    EXPECT_EQ(platform::folders::preferences(), library + "/Preferences");
    settings.setValue("kQRVLicenseIsLearning", 5);
    EXPECT_FALSE(settings.synchronize());
    EXPECT_EQ(&platform::UserDefaults::standard(), &settings);
    EXPECT_FALSE(QFileInfo::exists(library));
    const QStringList gone = home.logLines().filter("is gone while the app runs");
    EXPECT_EQ(gone.size(), 1) << home.logLines().join("\n").toStdString();

    // Put back, it is the Library again.
    ASSERT_TRUE(QDir().rename(home.filePath("Library-moved"), library));
    EXPECT_EQ(platform::folders::library(), library);
}
