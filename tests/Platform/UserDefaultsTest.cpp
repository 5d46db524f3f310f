#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Foundation/SafeFile.h"
#include "support/FullDisk.h"
#include "support/ReadOnlyPath.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cerrno>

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

// A hand edit that leaves a stray comma does not cost the settings: the copy beside the file (the file as it was
// before the last change) takes its place, the log says so once, and the file is whole again for the next
// start. When the copy does not read either, the store starts empty and says that.
TEST(UserDefaults, ASettingsFileThatDoesNotReadFallsBackToTheLastGoodCopy) {
    using Recovery = platform::UserDefaults::Recovery;
    TestHome home;
    const QString file = home.filePath("prefs.json");
    const QString copy = file + ".last-good";
    auto writeFile = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    {
        platform::UserDefaults d(file);
        d.setValue("kQRVLicenseIsLearning", 3);
        d.setValue("kQRVSessionCounting", 7);
    }
    // An edit from outside that reads is the good state from then on: the next change (every launch makes
    // some) keeps it as the copy.
    writeFile(file, R"({"kQRVLicenseIsLearning": ["i", "5"], "kQRVSessionCounting": ["i", "7"]})");
    {
        platform::UserDefaults edited(file);
        EXPECT_EQ(edited.recovery(), Recovery::None);
        edited.setValue("kQRVSessionCounting", 8);
    }
    const QStringList quietLog = home.logLines();
    EXPECT_TRUE(quietLog.isEmpty()) << quietLog.join("\n").toStdString();

    writeFile(file, R"({"kQRVLicenseIsLearning": ["i", "5"], "kQRVSessionCounting": ["i", "7"], })");
    {
        platform::UserDefaults restored(file);
        EXPECT_EQ(restored.recovery(), Recovery::LastGoodCopy);
        EXPECT_FALSE(restored.fileWasMissing());
        EXPECT_EQ(restored.value("kQRVLicenseIsLearning").toLongLong(), 5);
        EXPECT_EQ(restored.value("kQRVSessionCounting").toLongLong(), 7);
        ASSERT_EQ(home.logLines().size(), 1);
        const QString& line = home.logLines().first();
        EXPECT_TRUE(line.contains("at byte")) << line.toStdString();
        EXPECT_TRUE(line.contains(copy)) << line.toStdString();
        const QStringList aside = QDir(home.path()).entryList({"prefs.json.unreadable-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(line.contains(home.filePath(aside[0]))) << line.toStdString();
    }
    // The next start reads the file again and has nothing to say.
    platform::UserDefaults next(file);
    EXPECT_EQ(next.recovery(), Recovery::None);
    EXPECT_EQ(next.value("kQRVLicenseIsLearning").toLongLong(), 5);
    EXPECT_EQ(home.logLines().size(), 1);

    // Both damaged: nothing to fall back to.
    writeFile(file, R"({"kQRVLicenseIsLearning": ["i", "5"],, })");
    writeFile(copy, R"({"kQRVLicenseIsLearning": )");
    platform::UserDefaults empty(file);
    EXPECT_EQ(empty.recovery(), Recovery::NoSettings);
    EXPECT_FALSE(empty.value("kQRVLicenseIsLearning").isValid());
    ASSERT_EQ(home.logLines().size(), 2);
    EXPECT_TRUE(home.logLines().last().contains("starting with no settings")) << home.logLines().last().toStdString();
}

namespace {

using Step = platform::safefile::Step;

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Makes one step of every file replace fail, or stop there as a kill would, while it lives.
class StepHook {
public:
    StepHook(Step at, int outcome) {
        platform::safefile::setStepHook([at, outcome](Step step) { return step == at ? outcome : 0; });
    }
    ~StepHook() { platform::safefile::setStepHook({}); }
};

// Everything beside the settings that is neither the file, its copy nor a file set aside.
QStringList strays(const QString& folder) {
    QStringList found = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    found.removeAll("prefs.json");
    found.removeAll("prefs.json.last-good");
    return found;
}

// Settings changed twice: the file holds both values, its copy the first.
void changeTwice(const QString& file) {
    platform::UserDefaults d(file);
    d.setValue("kQRVLicenseIsLearning", 3);
    d.setValue("kQRVSessionCounting", 7);
}

} // namespace

// A change whose file cannot be written whole (a full disk refuses it part way, a sync fails, a write that
// looked whole left an empty file or one byte changed, the previous file cannot be kept, the rename fails)
// leaves the settings and their copy exactly as they were, says why in the log and tells the failure handler
// by its cause; the store keeps the change and writes it with the next one that goes through. A file system
// without links (a FAT memory stick refuses them) is no failure: the copy is written instead.
TEST(UserDefaults, AChangeThatCannotBeWrittenWholeLeavesTheSettingsAndTheirCopyAsTheyWere) {
    using Refusal = platform::safefile::Refusal;
    const struct {
        const char* name;
        Step step;
        int error;
        const char* says; // empty: the change is saved
        Refusal told;
    } cases[] = {
        {"no room for a new file", Step::Create, ENOSPC, "making the new file: No space left on device",
         Refusal::DiskFull},
        {"a folder on a read-only disk", Step::Create, EROFS, "making the new file: Read-only file system",
         Refusal::FolderNotWritable},
        {"a folder the app may not write", Step::Create, EACCES, "making the new file: Permission denied",
         Refusal::FolderNotWritable},
        {"a write cut short", Step::Write, ENOSPC, "writing: No space left on device", Refusal::DiskFull},
        {"a write over the quota", Step::Write, EDQUOT, "writing: Disk quota exceeded", Refusal::DiskFull},
        {"a failed sync", Step::Sync, EIO, "syncing to the disk: Input/output error", Refusal::Other},
        {"a file that reads back empty", Step::ReadBack, EIO, "reading back", Refusal::Other},
        {"a file that reads back with one byte changed", Step::ReadBack, platform::safefile::kOneByteChanged,
         "reading back", Refusal::Other},
        {"no second name for the previous file", Step::LinkPrevious, ENOSPC, "keeping the previous file",
         Refusal::DiskFull},
        {"no link", Step::LinkPrevious, EPERM, "", Refusal::Other},
        {"a failed rename", Step::Rename, EIO, "putting the new file in place", Refusal::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool saved = *c.says == '\0';
        TestHome home;
        const QString file = home.filePath("prefs.json");
        changeTwice(file);
        const QByteArray before = contents(file);
        const QByteArray copyBefore = contents(file + ".last-good");
        ASSERT_NE(before, copyBefore);
        QStringList failed;
        platform::safefile::setFailureHandler([&failed](const QString& path) { failed << path; });
        {
            platform::UserDefaults d(file);
            {
                StepHook hook(c.step, c.error);
                d.setValue("kQRVLicenseIsLearning", 9);
            }
            EXPECT_EQ(strays(home.path()), QStringList());
            if (saved) {
                // The copy is one change behind: the file as it was before this change.
                EXPECT_EQ(contents(file + ".last-good"), before);
                EXPECT_EQ(platform::UserDefaults(file).value("kQRVLicenseIsLearning").toLongLong(), 9);
                EXPECT_EQ(failed, QStringList());
                EXPECT_EQ(home.logLines(), QStringList());
                continue;
            }
            EXPECT_EQ(contents(file), before);
            EXPECT_EQ(contents(file + ".last-good"), copyBefore);
            EXPECT_EQ(failed, QStringList{file});
            EXPECT_EQ(platform::safefile::lastRefusal(), c.told);
            ASSERT_EQ(home.logLines().size(), 1);
            EXPECT_TRUE(home.logLines().first().contains(c.says)) << home.logLines().first().toStdString();
            EXPECT_EQ(platform::UserDefaults(file).value("kQRVLicenseIsLearning").toLongLong(), 3);

            d.setValue("kQRVSessionCounting", 8);
        }
        platform::safefile::setFailureHandler({});
        platform::UserDefaults next(file);
        EXPECT_EQ(next.value("kQRVLicenseIsLearning").toLongLong(), 9);
        EXPECT_EQ(next.value("kQRVSessionCounting").toLongLong(), 8);
        EXPECT_EQ(failed.size(), 1);
    }
    platform::safefile::setFailureHandler({});
}

// Without links the copy is written as the new file is: where it cannot be (no room left for it), the change
// leaves the settings and their copy as they were, told as a full disk.
TEST(UserDefaults, WithoutLinksACopyThatCannotBeWrittenLeavesTheSettingsAsTheyWere) {
    TestHome home;
    const QString file = home.filePath("prefs.json");
    changeTwice(file);
    const QByteArray before = contents(file);
    const QByteArray copyBefore = contents(file + ".last-good");
    int writes = 0;
    platform::safefile::setStepHook([&writes](Step step) {
        if (step == Step::LinkPrevious)
            return EPERM;
        return step == Step::Write && ++writes == 2 ? ENOSPC : 0; // the copy's write
    });
    platform::UserDefaults(file).setValue("kQRVLicenseIsLearning", 9);
    platform::safefile::setStepHook({});
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(contents(file + ".last-good"), copyBefore);
    EXPECT_EQ(strays(home.path()), QStringList());
    EXPECT_EQ(platform::safefile::lastRefusal(), platform::safefile::Refusal::DiskFull);
    ASSERT_EQ(home.logLines().size(), 1);
    EXPECT_TRUE(home.logLines().first().contains("keeping the previous file: No space left on device"))
        << home.logLines().first().toStdString();
}

// A start or a change stopped at any point (a kill) leaves settings that the next start reads as they were
// before or after, with their copy whole and no temporary left. A missing file beside its copy, which a start
// stopped while it restores the copy leaves, is restored from the copy as a file that does not read is.
TEST(UserDefaults, AWriteStoppedAtAnyPointLosesNothing) {
    using Recovery = platform::UserDefaults::Recovery;
    const Step steps[] = {Step::Create, Step::Write,  Step::Sync,        Step::ReadBack,
                          Step::LinkPrevious, Step::Rename, Step::KeepPrevious};
    for (const Step step : steps) {
        SCOPED_TRACE(int(step));
        // A change stopped; without links, the steps of the copy's write are stopped instead (their second
        // time).
        for (const bool links : {true, false}) {
            SCOPED_TRACE(links ? "with links" : "without links");
            TestHome home;
            const QString file = home.filePath("prefs.json");
            changeTwice(file);
            const QByteArray copyBefore = contents(file + ".last-good");
            {
                int seen = 0;
                const bool written = step == Step::Create || step == Step::Write || step == Step::Sync ||
                                     step == Step::ReadBack;
                platform::safefile::setStepHook([&](Step at) {
                    if (!links && at == Step::LinkPrevious && step != Step::LinkPrevious)
                        return EPERM;
                    return at == step && ++seen == (written && !links ? 2 : 1) ? platform::safefile::kStop
                                                                               : 0;
                });
                platform::UserDefaults(file).setValue("kQRVSessionCounting", 8);
                platform::safefile::setStepHook({});
                EXPECT_EQ(seen, written && !links ? 2 : 1);
            }
            platform::UserDefaults next(file);
            EXPECT_EQ(next.recovery(), Recovery::None);
            EXPECT_EQ(next.value("kQRVLicenseIsLearning").toLongLong(), 3);
            const qlonglong count = next.value("kQRVSessionCounting").toLongLong();
            EXPECT_TRUE(count == 7 || count == 8) << count;
            // Stopped before the copy took its new name, the copy is the one before.
            EXPECT_EQ(contents(file + ".last-good"), copyBefore);
            EXPECT_EQ(strays(home.path()), QStringList());
        }
        // A restore stopped.
        {
            TestHome home;
            const QString file = home.filePath("prefs.json");
            changeTwice(file);
            const QByteArray copyBefore = contents(file + ".last-good");
            ASSERT_TRUE(QFile::remove(file));
            {
                StepHook hook(step, platform::safefile::kStop);
                const platform::UserDefaults restored(file);
                EXPECT_EQ(restored.recovery(), Recovery::LastGoodCopy);
                EXPECT_TRUE(restored.fileWasMissing());
            }
            platform::UserDefaults next(file);
            EXPECT_EQ(next.value("kQRVLicenseIsLearning").toLongLong(), 3);
            EXPECT_FALSE(next.value("kQRVSessionCounting").isValid());
            EXPECT_EQ(contents(file + ".last-good"), copyBefore);
            EXPECT_EQ(strays(home.path()), QStringList());
            EXPECT_TRUE(home.logLines().first().contains("is missing")) << home.logLines().first().toStdString();
            EXPECT_TRUE(home.logLines().first().contains(file + ".last-good")) << home.logLines().first().toStdString();
        }
    }
}

// On a disk that filled up, a change leaves the settings and their copy as they were (Qt's save file put an
// empty file in their place and said it had saved), and the next start reads them.
TEST(UserDefaults, AFullDiskLeavesTheSettingsAndTheirCopyAsTheyWere) {
    TestHome home;
    SmallDisk disk(home.filePath("disk"));
    if (!disk.mounted())
        GTEST_SKIP() << "this process may not mount a file system";
    const QString file = home.filePath("disk/prefs.json");
    changeTwice(file);
    const QByteArray before = contents(file);
    const QByteArray copyBefore = contents(file + ".last-good");
    disk.fill();
    const int failures = platform::safefile::failureCount();
    platform::UserDefaults(file).setValue("kQRVPracticePosition", QString(3000, QLatin1Char('7')));
    EXPECT_EQ(platform::safefile::failureCount(), failures + 1);
    EXPECT_EQ(platform::safefile::lastRefusal(), platform::safefile::Refusal::DiskFull);
    EXPECT_EQ(contents(file), before);
    EXPECT_EQ(contents(file + ".last-good"), copyBefore);
    EXPECT_TRUE(home.logLines().last().contains("No space left on device")) << home.logLines().last().toStdString();
    QFile::remove(home.filePath("disk/filler"));
    EXPECT_EQ(platform::UserDefaults(file).value("kQRVSessionCounting").toLongLong(), 7);
}

// A folder the system will not let the app write is told as such, not as a full disk.
TEST(UserDefaults, AFolderThatCannotBeWrittenIsToldAsSuch) {
    TestHome home;
    const QString folder = home.filePath("settings");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + "/prefs.json";
    changeTwice(file);
    const QByteArray before = contents(file);
    ReadOnlyPath readOnly(folder);
    if (!readOnly.isActive())
        GTEST_SKIP() << "the folder cannot be made unwritable here";
    const int failures = platform::safefile::failureCount();
    platform::UserDefaults(file).setValue("kQRVLicenseIsLearning", 9);
    EXPECT_EQ(platform::safefile::failureCount(), failures + 1);
    EXPECT_EQ(platform::safefile::lastRefusal(), platform::safefile::Refusal::FolderNotWritable);
    EXPECT_EQ(contents(file), before);
}
