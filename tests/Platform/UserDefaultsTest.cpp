#include "Platform/Foundation/UserDefaults.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(UserDefaults, TypesSurviveARestart) {
    TestHome home;
    const QString file = home.filePath("prefs.json");
    {
        platform::UserDefaults d(file);
        d.setValue("int", qlonglong(9007199254740993LL));
        d.setValue("bool", true);
        d.setValue("text", QString("Điểm liệt"));
        d.setValue("double", 2.5);
        d.setValue("gone", 1);
        d.removeValue("gone");
    }
    platform::UserDefaults reread(file);
    EXPECT_EQ(reread.value("int").typeId(), QMetaType::LongLong);
    EXPECT_EQ(reread.value("int").toLongLong(), 9007199254740993LL);
    EXPECT_EQ(reread.value("bool").typeId(), QMetaType::Bool);
    EXPECT_TRUE(reread.value("bool").toBool());
    EXPECT_EQ(reread.value("text").toString(), QString("Điểm liệt"));
    EXPECT_EQ(reread.value("double").typeId(), QMetaType::Double);
    EXPECT_FALSE(reread.value("gone").isValid());
    EXPECT_FALSE(reread.value("never").isValid());
}

// A settings file that does not read is set aside, renamed with the time, before anything is written over
// it; the log says why and where it went. A second one never replaces the first.
TEST(UserDefaults, UnreadableFileIsKeptAsideBeforeAnythingIsWritten) {
    const struct {
        const char* name;
        QByteArray bytes;
        const char* cause;
    } cases[] = {
        {"stray comma", R"({"kQRVSessionCounting": ["i", "7"], "kQRVLicenseIsLearning": ["i", "3"], })",
         "at byte"},
        {"cut short", R"({"kQRVSessionCounting": ["i", "7"])", "at byte"},
        {"a list", R"([["i", "7"]])", "holds a list"},
    };
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    auto contents = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestHome home;
        const QString file = home.filePath("prefs.json");
        writeFile(file, c.bytes);
        platform::UserDefaults d(file);
        EXPECT_FALSE(d.value("kQRVSessionCounting").isValid());
        d.setValue("x", 3);

        const QStringList aside = QDir(home.path()).entryList({"prefs.json.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(QRegularExpression(R"(^prefs\.json\.unreadable-\d{8}-\d{6}$)").match(aside[0]).hasMatch())
            << aside[0].toStdString();
        EXPECT_EQ(contents(home.filePath(aside[0])), c.bytes);
        ASSERT_EQ(home.logLines().size(), 1);
        const QString& line = home.logLines().first();
        EXPECT_TRUE(line.contains(home.filePath(aside[0]))) << line.toStdString();
        EXPECT_TRUE(line.contains(c.cause)) << line.toStdString();
        EXPECT_FALSE(line.contains("no error occurred")) << line.toStdString();
        EXPECT_EQ(platform::UserDefaults(file).value("x").toLongLong(), 3);

        writeFile(file, c.bytes);
        platform::UserDefaults again(file);
        EXPECT_EQ(QDir(home.path()).entryList({"prefs.json.unreadable-*"}, QDir::Files).size(), 2);
    }
}

// The log says why a settings file is not read: a parse error, or JSON of another shape.
TEST(UserDefaults, UnreadableFileLogNamesTheCause) {
    struct Case {
        const char* content;
        const char* says;
    };
    for (const Case& c : {Case{"{ \"a\": 1,", "unterminated object"}, Case{"[1, 2]", "holds a list, not named settings"}}) {
        SCOPED_TRACE(c.content);
        TestHome home;
        const QString file = home.filePath("prefs.json");
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        platform::UserDefaults d(file);
        ASSERT_EQ(home.logLines().size(), 1);
        EXPECT_TRUE(home.logLines().first().contains(QLatin1String(c.says)))
            << home.logLines().first().toStdString();
        EXPECT_FALSE(home.logLines().first().contains("no error occurred"))
            << home.logLines().first().toStdString();
    }
}

// Values set again as they are (the launch does so) write nothing; a changed one writes the file.
TEST(UserDefaults, SettingAValueAsItIsWritesNothing) {
    TestHome home;
    const QString file = home.filePath("prefs.json");
    platform::UserDefaults d(file);
    d.setValue("count", 3);
    d.setValue("gone", QVariant());
    ASSERT_TRUE(QFile::remove(file));
    d.setValue("count", qlonglong(3));
    d.removeValue("gone");
    EXPECT_TRUE(d.synchronize());
    EXPECT_FALSE(QFile::exists(file));
    d.setValue("count", 4);
    EXPECT_EQ(platform::UserDefaults(file).value("count").toLongLong(), 4);
}
