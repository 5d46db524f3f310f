/*
 * Builds analytics entries as JSON objects and hands each to the JSON-lines file together with the
 * offline queue and the switches. logEvent copies the current user identifier and user properties
 * into every event, so setUserID and setUserProperty affect only events logged after them.
 */
#include "Platform/Cloud/Analytics.h"

#include <QDateTime>
#include <QJsonValue>

namespace platform::cloud {

namespace {

// An absent value is written as JSON null rather than left out, so a cleared identifier or
// property still shows in its entry.
QJsonValue optionalText(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

void Analytics::logEvent(const QString& name, const QVariantMap& parameters) {
    record({{"type", "event"},
            {"name", name},
            {"parameters", QJsonObject::fromVariantMap(parameters)},
            {"userID", optionalText(m_userID)},
            {"userProperties", m_userProperties}});
}

void Analytics::setUserProperty(const std::optional<QString>& value, const QString& name) {
    if (value)
        m_userProperties.insert(name, *value);
    else
        m_userProperties.remove(name);
    record({{"type", "userProperty"}, {"name", name}, {"value", optionalText(value)}});
}

void Analytics::setUserID(const std::optional<QString>& userID) {
    m_userID = userID;
    record({{"type", "userID"}, {"value", optionalText(userID)}});
}

void Analytics::record(QJsonObject entry) {
    m_file.record(std::move(entry), m_pending, m_switches);
}

std::vector<QJsonObject> Analytics::readEntries(const QString& filePath) {
    return JsonLinesFile::read(filePath);
}

} // namespace platform::cloud
