/*
 * Appends JSON objects to a shared file as single lines and reads them back. record is the entry
 * point: it stamps an entry with the time, lets the switches drop it or hold it in the caller's
 * pending list while offline, and otherwise writes the pending list out in order through append.
 * read parses the file line by line and skips lines that are not objects.
 */
#include "Platform/Cloud/JsonLinesFile.h"

#include "Platform/Cloud/ServiceSwitches.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace platform::cloud {

bool JsonLinesFile::append(const QJsonObject& entry) const {
    // The missing folders are created first, so the first entry in a new path can succeed.
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    // An unbuffered append makes each line a single write; ReadWrite lets the last byte be read
    // back.
    if (!file.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered))
        return false;
    QByteArray line = QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
    // A line that a full disk cut short has no end: the entry starts a line of its own rather than finish
    // that one, which would lose both.
    char last = '\n';
    if (file.size() > 0 && file.seek(file.size() - 1) && file.getChar(&last) && last != '\n')
        line.prepend('\n');
    // Succeeds only when every byte, including any prepended newline, was written.
    return file.write(line) == line.size();
}

std::vector<QJsonObject> JsonLinesFile::read(const QString& path) {
    std::vector<QJsonObject> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    while (!file.atEnd()) {
        // readLine keeps the trailing newline, which fromJson accepts as whitespace.
        const QJsonDocument document = QJsonDocument::fromJson(file.readLine());
        if (document.isObject())
            entries.push_back(document.object());
    }
    return entries;
}

void JsonLinesFile::record(QJsonObject entry, std::vector<QJsonObject>& pending, ServiceSwitches& switches) const {
    // The entry is stamped before the switches are consulted, so a held entry keeps the time it
    // was recorded, not the time it is written.
    entry.insert("time", QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    // A dropped entry does not write out the entries already pending either.
    if (switches.takeFailNext())
        return;
    pending.push_back(std::move(entry));
    if (switches.isOffline())
        return;
    // Each waiting entry gets one append, oldest first, and the list is then emptied whatever the
    // outcomes.
    for (const auto& waiting : pending)
        append(waiting);
    pending.clear();
}

} // namespace platform::cloud
