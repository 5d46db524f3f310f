#pragma once

#include <QJsonObject>
#include <QString>

#include <vector>

namespace platform::cloud {

class ServiceSwitches;

// A file of JSON objects, one a line, appended to by every process that shares it.
class JsonLinesFile {
public:
    explicit JsonLinesFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // One write per line, so that lines of several processes never interleave; a line cut short before it
    // (a full disk) is ended first.
    bool append(const QJsonObject& entry) const;
    // Stamps the entry with the time and appends it with whatever waited; while offline it waits in pending,
    // and a fail-next switch drops it, as the hosted clients do.
    void record(QJsonObject entry, std::vector<QJsonObject>& pending, ServiceSwitches& switches) const;
    // Every line that reads as a JSON object, in order; others are skipped.
    static std::vector<QJsonObject> read(const QString& path);

private:
    QString m_path;
};

} // namespace platform::cloud
