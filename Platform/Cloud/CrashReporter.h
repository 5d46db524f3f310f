#pragma once

#include "Platform/Cloud/JsonLinesFile.h"
#include "Platform/Cloud/ServiceSwitches.h"

#include <QJsonObject>
#include <QString>

#include <vector>

namespace platform::cloud {

// The crash-report client: started once by the cloud configuration; reports are JSON lines in a file of
// the home folder. Offline, reports wait in memory for the next one made online.
class CrashReporter {
public:
    explicit CrashReporter(QString filePath) : m_file(std::move(filePath)) {}

    // Records the start of a session; later calls change nothing.
    void start();
    bool isStarted() const { return m_started; }
    // A report of a failure the app survived; ignored before start().
    void record(const QString& reason);

    const QString& filePath() const { return m_file.path(); }
    static std::vector<QJsonObject> readEntries(const QString& filePath);

    ServiceSwitches& switches() { return m_switches; }

private:
    void write(QJsonObject entry);

    JsonLinesFile m_file;
    bool m_started = false;
    std::vector<QJsonObject> m_pending;
    ServiceSwitches m_switches;
};

} // namespace platform::cloud
