#include "Platform/Cloud/JsonStateFile.h"

#include "Platform/Foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSaveFile>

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
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(state).toJson(QJsonDocument::Compact));
    return file.commit();
}

} // namespace platform::cloud
