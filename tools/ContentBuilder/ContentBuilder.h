#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Builds the eight encrypted content files from their readable JSON sources (<name>.json, one per file).
// Every source is read and checked before anything is written, and each file is written beside its place and
// renamed into it, so a refused source or a failed write leaves the output folder as it was.
class ContentBuilder {
public:
    // The content files, without extension, in the order they are built.
    static const QStringList& fileNames();
    // The stored classes a content file holds.
    static QStringList classNames(const QString& fileName);
    // The app opens its files with exactly this many bytes of key (the UTF-8 of "databaseKey") and refuses
    // any other, so the builder refuses them too rather than write files nothing can open.
    static constexpr qsizetype kKeyBytes = 64;

    // The "databaseKey" of the application configuration, as the bytes the files are encrypted with.
    static std::optional<QByteArray> keyFromConfiguration(const QString& configPath, QString* error);

    explicit ContentBuilder(QByteArray key) : m_key(std::move(key)) {}

    // Reads <contentDir>/<name>.json for every content file and writes <outputDir>/<name>.realm.
    // Answers false with the reason in error(): the file, class, row and field at fault.
    bool build(const QString& contentDir, const QString& outputDir);
    const QString& error() const { return m_error; }

private:
    QByteArray m_key;
    QString m_error;
};
