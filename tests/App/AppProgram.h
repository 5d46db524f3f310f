#pragma once

#include "SanitizerReports.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>

// The app's own program, started on a home as a person starts it (offscreen), with its output gathered; a
// sanitizer's report in its output fails the test when the program is gone.
class AppProgram {
public:
    static constexpr int kStartTimeoutMs = 30000;

    explicit AppProgram(const QString& home) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TARVELA_HOME", home);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("TARVELA_BUNDLE"); // the built bundle beside the program
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(QDir(QCoreApplication::applicationDirPath()).filePath("Tarvela"), {});
    }
    ~AppProgram() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished();
        }
        m_output += QString::fromUtf8(m_process.readAll());
        const QString reports = sanitizerReports(m_output);
        EXPECT_TRUE(reports.isEmpty()) << "The app's sanitizer report:\n" << reports.toStdString();
    }
    AppProgram(const AppProgram&) = delete;
    AppProgram& operator=(const AppProgram&) = delete;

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
    qint64 processId() const { return m_process.processId(); }
    int exitCode() const { return m_process.exitCode(); }
    const QString& output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};
