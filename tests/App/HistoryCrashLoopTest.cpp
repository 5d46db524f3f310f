// The crash tool in a short loop with a fixed seed: every kill of the launch and of answer recording leaves
// every committed answer in the history, and nothing is written outside the home it was given (a child that
// lost its home would write into the desktop's data folder, here an empty folder of the test's). Kills that
// leave too few answers committed to prove anything fail the loop.
#include "SanitizerReports.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString output;
};

// The tool with the arguments, its desktop folders pointed into `outside`.
ToolRun runTool(const QStringList& arguments, const QString& outside) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("TARVELA_HOME");
    env.remove("TARVELA_BUNDLE"); // the built bundle beside the tool
    env.insert("HOME", outside);
    env.insert("TMPDIR", QDir(outside).filePath("tmp"));
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        env.insert(variable, QDir(outside).filePath(QString::fromLatin1(variable).toLower()));
    QProcess tool;
    tool.setProcessEnvironment(env);
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QDir(QCoreApplication::applicationDirPath()).filePath("HistoryCrashLoop"), arguments);
    ToolRun run;
    if (!tool.waitForFinished(300000)) {
        tool.kill();
        tool.waitForFinished();
    }
    run.exitCode = tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
    run.output = QString::fromUtf8(tool.readAll());
    return run;
}

QStringList everythingIn(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

} // namespace

TEST(HistoryCrashLoop, AShortLoopFindsNoFaultAndWritesOnlyUnderItsHome) {
    QTemporaryDir root;
    const QString home = QDir(root.path()).filePath("home");
    const QString outside = QDir(root.path()).filePath("outside");
    ASSERT_TRUE(QDir().mkpath(outside));

    // Without a home it does not run at all.
    const ToolRun refused = runTool({"--runs", "1"}, outside);
    EXPECT_EQ(refused.exitCode, 2) << refused.output.toStdString();
    EXPECT_TRUE(refused.output.contains("--home")) << refused.output.toStdString();

    const ToolRun run = runTool({"--runs", "40", "--seed", "7", "--home", home}, outside);
    EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Runs: 40 ")) << run.output.toStdString();
    EXPECT_TRUE(run.output.contains("Every committed answer survived every kill.")) << run.output.toStdString();
    EXPECT_EQ(everythingIn(outside), QStringList());
    EXPECT_TRUE(QFileInfo::exists(QDir(home).filePath("Library/AppDatabase/QRVUserHistory600.realm")));

    // Killed as they start, the children commit nothing, whatever the window is widened to.
    const ToolRun idle = runTool({"--runs", "2", "--max-ms", "0", "--home", home}, outside);
    EXPECT_EQ(idle.exitCode, 1) << idle.output.toStdString();
    EXPECT_TRUE(idle.output.contains("Too few answers were committed")) << idle.output.toStdString();
    EXPECT_FALSE(idle.output.contains("Every committed answer survived")) << idle.output.toStdString();

    // No sanitizer reported anything, in the tool or in a child it started (the children's log).
    QFile children(QDir(home).filePath("children.log"));
    ASSERT_TRUE(children.open(QIODevice::ReadOnly));
    for (const QString& output : {refused.output, run.output, QString::fromUtf8(children.readAll())})
        EXPECT_EQ(sanitizerReports(output).toStdString(), "");
}
