#pragma once

#include <QJsonObject>
#include <QString>

namespace platform::cloud {

// A small JSON object kept in one file: the remembered state of a stand-in (answers to permission
// prompts, tokens, test accounts). Written whole and atomically, so a crash never leaves half a file.
class JsonStateFile {
public:
    explicit JsonStateFile(QString path) : m_path(std::move(path)) {}

    const QString& path() const { return m_path; }
    // Empty when the file is missing or is no JSON object.
    QJsonObject read() const;
    bool write(const QJsonObject& state) const;

private:
    QString m_path;
};

} // namespace platform::cloud
