#pragma once

#include "Platform/Cloud/JsonLinesFile.h"
#include "Platform/Cloud/ServiceSwitches.h"

#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace platform::cloud {

// The analytics client: events with parameters, user properties and the user identifier, appended as
// JSON lines to a file of the home folder. Each event line also carries the user identifier and the user
// properties set so far. Offline, entries wait in memory and go out with the first entry made online; a
// failing call loses its entry, as a dropped upload would.
class Analytics {
public:
    explicit Analytics(QString filePath) : m_file(std::move(filePath)) {}

    void logEvent(const QString& name, const QVariantMap& parameters = {});
    // No value removes the property.
    void setUserProperty(const std::optional<QString>& value, const QString& name);
    void setUserID(const std::optional<QString>& userID);

    const QString& filePath() const { return m_file.path(); }
    // What the file holds, for tests and tools.
    static std::vector<QJsonObject> readEntries(const QString& filePath);

    ServiceSwitches& switches() { return m_switches; }

private:
    void record(QJsonObject entry);

    JsonLinesFile m_file;
    std::optional<QString> m_userID;
    QJsonObject m_userProperties;
    std::vector<QJsonObject> m_pending;
    ServiceSwitches m_switches;
};

} // namespace platform::cloud
