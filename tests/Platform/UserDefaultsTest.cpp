#include "Platform/Foundation/UserDefaults.h"
#include "support/TestHome.h"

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

TEST(UserDefaults, DamagedFileStartsEmptyAndIsReplacedOnWrite) {
    TestHome home;
    const QString file = home.filePath("prefs.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{ not json");
    f.close();
    platform::UserDefaults d(file);
    EXPECT_FALSE(d.value("x").isValid());
    EXPECT_EQ(home.logLines().size(), 1);
    d.setValue("x", 3);
    EXPECT_EQ(platform::UserDefaults(file).value("x").toLongLong(), 3);
}

// The log says why a settings file is not read: a parse error, or JSON of another shape.
TEST(UserDefaults, UnreadableFileLogNamesTheCause) {
    struct Case {
        const char* content;
        const char* says;
    };
    for (const Case& c : {Case{"{ \"a\": 1,", "unterminated object"}, Case{"[1, 2]", "array, not an object"}}) {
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
