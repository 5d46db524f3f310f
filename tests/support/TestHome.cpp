#include "support/TestHome.h"

#include "Platform/Foundation/Log.h"

TestHome::TestHome() : m_previousHome(qgetenv("TARVELA_HOME")) {
    qputenv("TARVELA_HOME", m_dir.path().toUtf8());
    platform::setLogSink([log = m_log](const QString& line) { log->append(line); });
}

TestHome::~TestHome() {
    platform::setLogSink({});
    if (m_previousHome.isEmpty())
        qunsetenv("TARVELA_HOME");
    else
        qputenv("TARVELA_HOME", m_previousHome);
}
