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
    entry.insert("time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    if (m_switches.takeFailNext())
        return;
    m_pending.push_back(std::move(entry));
    if (m_switches.isOffline())
        return;
    for (const auto& pending : m_pending)
        m_file.append(pending);
    m_pending.clear();
}

std::vector<QJsonObject> CrashReporter::readEntries(const QString& filePath) {
    return JsonLinesFile::read(filePath);
}

} // namespace platform::cloud
