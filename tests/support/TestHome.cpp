/*
 * Points the app's home variable at a temporary folder and sends log lines into a shared list, for
 * the object's lifetime.
 */
#include "support/TestHome.h"

#include "Platform/Foundation/AppNames.h"
#include "Platform/Foundation/Log.h"

TestHome::TestHome()
    : m_variable(platform::AppNames::current().homeVariable.toLocal8Bit()),
      m_previousHome(qgetenv(m_variable)) {
    qputenv(m_variable, m_dir.path().toUtf8());
    platform::setLogSink([log = m_log](const QString& line) { log->append(line); });
}

TestHome::~TestHome() {
    platform::setLogSink({});
    // An empty earlier value counts as unset, so the variable is removed rather than set to empty.
    if (m_previousHome.isEmpty())
        qunsetenv(m_variable);
    else
        qputenv(m_variable, m_previousHome);
}
