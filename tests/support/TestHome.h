#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Gives a test a home folder of its own (the app's home variable) for its lifetime, and captures log lines.
class TestHome {
public:
    TestHome();
    ~TestHome();
    TestHome(const TestHome&) = delete;
    TestHome& operator=(const TestHome&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& relative) const { return m_dir.filePath(relative); }
    // Log lines written since the home was made.
    const QStringList& logLines() const { return *m_log; }

private:
    QTemporaryDir m_dir;
    QByteArray m_variable;
    QByteArray m_previousHome;
    std::shared_ptr<QStringList> m_log = std::make_shared<QStringList>();
};
