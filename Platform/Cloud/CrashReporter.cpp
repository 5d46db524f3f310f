/*
 * Writes crash-report entries through the JSON-lines file with its offline queue; start writes the
 * session line with the app version only once, and record drops any report made before it.
 */
#include "Platform/Cloud/CrashReporter.h"

#include <QCoreApplication>
#include <QDateTime>

namespace platform::cloud {

void CrashReporter::start() {
    if (m_started)
        return;
    m_started = true;
    write({{"type", "start"}, {"appVersion", QCoreApplication::applicationVersion()}});
}

void CrashReporter::record(const QString& reason) {
    if (m_started)
        write({{"type", "report"}, {"reason", reason}});
}

void CrashReporter::write(QJsonObject entry) {
    m_file.record(std::move(entry), m_pending, m_switches);
}

std::vector<QJsonObject> CrashReporter::readEntries(const QString& filePath) {
    return JsonLinesFile::read(filePath);
}

} // namespace platform::cloud
