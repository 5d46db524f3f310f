// One app per home, through the program itself: a second start on the same home brings the first forward and
// ends, and a start after the first was killed takes the home over.
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <functional>

namespace {

constexpr int kStartTimeoutMs = 30000;

class App {
public:
    explicit App(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVELA_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("TARVELA_BUNDLE"); // the built bundle beside the program
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath("Tarvela"), {});
    }
    ~App() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Waits until the output holds the text, or the program ends.
    bool waitForOutput(const QString& text) {
        QElapsedTimer timer;
        timer.start();
        while (!m_output.contains(text) && m_process.state() != QProcess::NotRunning &&
               timer.elapsed() < kStartTimeoutMs) {
            m_process.waitForReadyRead(100);
            m_output += QString::fromUtf8(m_process.readAll());
        }
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output.contains(text);
    }
    bool waitForEnd() {
        const bool ended = m_process.waitForFinished(kStartTimeoutMs);
        m_output += QString::fromUtf8(m_process.readAll());
        return ended;
    }
    void kill() {
        m_process.kill();
        m_process.waitForFinished();
    }
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    int exitCode() const { return m_process.exitCode(); }
    const QString& output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

} // namespace

TEST(SingleInstance, ASecondStartOnTheSameHomeBringsTheFirstForwardAndEnds) {
    TestHome home;
    App first(home.path());
    ASSERT_TRUE(first.waitForOutput("Databases open: 9 of 9")) << first.output().toStdString();

    App second(home.path());
    ASSERT_TRUE(second.waitForEnd());
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.output().contains("already open")) << second.output().toStdString();
    EXPECT_TRUE(second.output().contains("comes forward")) << second.output().toStdString();
    EXPECT_FALSE(second.output().contains("Databases open")) << second.output().toStdString();
    EXPECT_TRUE(first.isRunning());

    // A home whose app was killed is free for the next start.
    first.kill();
    App third(home.path());
    EXPECT_TRUE(third.waitForOutput("Databases open: 9 of 9")) << third.output().toStdString();
}
