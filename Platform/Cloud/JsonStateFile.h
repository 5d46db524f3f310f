#pragma once

#include <QJsonObject>
#include <QString>

namespace platform::cloud {

// A small JSON object kept in one file: the remembered state of a stand-in (answers to permission
// prompts, tokens, test accounts). Written whole and atomically (safefile::replace), so neither a crash nor a
// full disk leaves half a file or an empty one.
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
