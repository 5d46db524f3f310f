#include "Platform/Cloud/JsonStateFile.h"

#include "Platform/Foundation/Log.h"
#include "Platform/Foundation/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace platform::cloud {

QJsonObject JsonStateFile::read() const {
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    if (!document.isObject()) {
        platform::log(QStringLiteral("Ignoring unreadable state file ") + m_path);
        return {};
    }
    return document.object();
}

bool JsonStateFile::write(const QJsonObject& state) const {
    const QByteArray bytes = QJsonDocument(state).toJson(QJsonDocument::Compact);
    // A file that holds the state already is left as it is: a rewrite costs a flush to the disk, and the
    // launch saves states that rarely change (the badge cleared on every activation).
    QFile current(m_path);
    if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.readAll() == bytes)
        return true;
    // Its own folder only: a home's Library gone from under the app is not made again here.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QFileInfo(folder).isDir())
        QDir().mkdir(folder);
    return platform::safefile::replace(m_path, bytes);
}

} // namespace platform::cloud
