/*
 * Checks the QKLog helpers by reading the lines they write into the TestHome log. qk_log takes a
 * callable that returns an optional message, plus a file name, function name and line number. It
 * writes "[name:line - function] message", where name is the last path component of the file. The
 * frame, bound and font-list helpers write fixed-format summary lines.
 */
#include "QKKit/Foundation/QKLog.h"

#include "support/TestHome.h"

#include <QFontDatabase>
#include <QWidget>

#include <gtest/gtest.h>

TEST(QKLog, WritesTheCallSiteAndTheMessageVerbatim) {
    // Directories are stripped, but an extension is kept. Characters such as %, %@, %d and %s pass
    // through untouched rather than being treated as format specifiers.
    const struct {
        const char* fileName;
        const char* message;
        const char* expected;
    } cases[] = {
        {"/src/Scenes/Exam/ExamScreen", "ready", "[ExamScreen:42 - viewDidLoad()] ready"},
        {"ExamScreen", "ready", "[ExamScreen:42 - viewDidLoad()] ready"},
        {"/src/ExamScreen.cpp", "100% done %@ %d %s",
         "[ExamScreen.cpp:42 - viewDidLoad()] 100% done %@ %d %s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileName);
        TestHome home;
        qk_log([&] { return QString(c.message); }, c.fileName, "viewDidLoad()", 42);
        EXPECT_EQ(home.logLines(), QStringList{c.expected});
    }
}

TEST(QKLog, AbsentMessageWritesNothing) {
    TestHome home;
    qk_log([] { return std::optional<QString>(); }, "ExamScreen", "viewDidLoad()", 1);
    // An empty callable writes nothing, just like one that returns nullopt.
    qk_log({}, "ExamScreen", "viewDidLoad()", 1);
    EXPECT_TRUE(home.logLines().isEmpty());
}

TEST(QKLog, FlagNamesOnlyTheCallSite) {
    TestHome home;
    qk_logFlag("/a/b/Splash", "start()", 7);
    EXPECT_EQ(home.logLines(), QStringList{"[Splash:7 - start()]"});
}

TEST(QKLog, FrameAndBoundWriteDecimalRectangles) {
    TestHome home;
    QWidget parent;
    QWidget child(&parent);
    child.setGeometry(10, 20, 100, 50);
    // The frame is the geometry in the parent's coordinates (10, 20, 100, 50). The bound has the
    // same size at origin 0, 0. Values print with one decimal, and a null widget writes nothing.
    qk_Log_Frame(&child, "child");
    qk_Log_Bound(&child, "child");
    qk_Log_Frame(nullptr, "none");
    qk_Log_Bound(nullptr, "none");
    EXPECT_EQ(home.logLines(), (QStringList{"QK_LOG_FRAME - child --> 10.0 20.0 100.0 50.0",
                                            "QK_LOG_BOUND - child --> 0.0 0.0 100.0 50.0"}));
}

TEST(QKLog, FontListIsFramedByRules) {
    TestHome home;
    qk_Log_AllSuppotedFonts();
    const QStringList& lines = home.logLines();
    const qsizetype families = QFontDatabase::families().size();
    // The expected count is one line per font family plus three: two 82-hyphen rules and the count
    // line.
    ASSERT_EQ(lines.size(), families + 3);
    EXPECT_EQ(lines.first(), QString(82, u'-'));
    EXPECT_EQ(lines.last(), QString(82, u'-'));
    EXPECT_EQ(lines.at(1), "FONT FAMILY COUNT --> " + QString::number(families));
    if (families > 0) {
        EXPECT_TRUE(lines.at(2).startsWith("FAMILY " + QFontDatabase::families().first() + " --> ["));
    }
}
