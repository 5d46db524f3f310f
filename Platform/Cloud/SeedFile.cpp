/*
 * Loads a JSON sample into an empty document database and file store, reading the whole file
 * before anything is written. loadIntoEmptyStore parses the file and hands its root to a Reader.
 * The Reader checks each file entry, then turns every document's fields into Values inside a
 * Sample. Only then are the listed files copied into the store and each collection's documents
 * set.
 */
#include "Platform/Cloud/SeedFile.h"

#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/Value.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace platform::cloud {

namespace {

// This is 86,400,000,000 microseconds; with kMostDaysAgo the largest offset is about 3.15e17, well
// inside qint64.
constexpr qint64 kMicrosecondsPerDay = 24LL * 60 * 60 * 1000 * 1000;
// A sample time lies within ten thousand years of the load.
constexpr double kMostDaysAgo = 3650000;

// Everything the file asks for, gathered and checked before the store is touched; the loader drops
// it on any refusal.
struct Sample {
    // Store path → the file to copy there.
    std::map<QString, QString> files;
    // For each collection, its documents as identifier and fields pairs, in the order the JSON
    // object yields them.
    std::vector<std::pair<QString, std::vector<std::pair<QString, Fields>>>> collections;
};

CloudError refused(const QString& why) {
    return CloudError::invalidArgument(QStringLiteral("Sample data refused: ") + why);
}

// A relative path that stays inside its folder.
bool isContainedPath(const QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path) || path.contains(QLatin1Char('\\')))
        return false;
    const QString clean = QDir::cleanPath(path);
    // A path that cleaning changes ("a/./b", "a//b", "a/../b") is refused, so only a leading ".."
    // could remain, and that is refused too.
    return clean == path && !clean.startsWith(QLatin1String("../")) && clean != QLatin1String("..");
}

// Turns the JSON root into a Sample: the folder resolves file sources, the store gives $fileURL
// addresses and now anchors $daysAgo.
class Reader {
public:
    Reader(QString folder, const FileStore& store, Timestamp now)
        : m_folder(std::move(folder)), m_store(store), m_now(now) {}

    std::optional<CloudError> read(const QJsonObject& root, Sample& sample) {
        const QJsonObject files = root.value(QStringLiteral("files")).toObject();
        for (auto it = files.begin(); it != files.end(); ++it) {
            const QString source = it.value().toString();
            // Both the store path (the key) and the source (the value, read as text) must stay
            // inside their folders.
            if (!isContainedPath(it.key()) || !isContainedPath(source))
                return refused(QStringLiteral("the file entry \"%1\"").arg(it.key()));
            const QString from = QDir(m_folder).filePath(source);
            if (!QFileInfo(from).isFile())
                return refused(QStringLiteral("no file %1").arg(source));
            sample.files.emplace(it.key(), from);
        }
        // Set only after every file entry is accepted, so a $fileURL in any document is checked
        // against the complete list of store paths.
        m_files = &sample.files;
        const QJsonObject collections = root.value(QStringLiteral("collections")).toObject();
        for (auto c = collections.begin(); c != collections.end(); ++c) {
            if (!c.value().isObject())
                return refused(QStringLiteral("the collection %1").arg(c.key()));
            std::vector<std::pair<QString, Fields>> documents;
            const QJsonObject byID = c.value().toObject();
            for (auto d = byID.begin(); d != byID.end(); ++d) {
                if (!d.value().isObject())
                    return refused(QStringLiteral("the document %1/%2").arg(c.key(), d.key()));
                Fields fields;
                if (auto error = readMap(d.value().toObject(), fields, c.key() + QLatin1Char('/') + d.key()))
                    return error;
                documents.emplace_back(d.key(), std::move(fields));
            }
            sample.collections.emplace_back(c.key(), std::move(documents));
        }
        return std::nullopt;
    }

private:
    // The location grows by one segment per level, e.g. "users/a1.profile.age", and names the
    // value in any refusal.
    std::optional<CloudError> readMap(const QJsonObject& object, Fields& fields, const QString& where) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            Value value;
            if (auto error = readValue(it.value(), value, where + QLatin1Char('.') + it.key()))
                return error;
            fields.emplace(it.key(), std::move(value));
        }
        return std::nullopt;
    }

    // Arrays and any other JSON type reach the default branch and refuse the whole file.
    std::optional<CloudError> readValue(const QJsonValue& json, Value& value, const QString& where) {
        switch (json.type()) {
        case QJsonValue::Null:
            value = Value();
            return std::nullopt;
        case QJsonValue::Bool:
            value = Value(json.toBool());
            return std::nullopt;
        case QJsonValue::Double: {
            // The parser keeps whole numbers whole.
            const QVariant number = json.toVariant();
            value = number.typeId() == QMetaType::Double ? Value(number.toDouble())
                                                         : Value(qint64(number.toLongLong()));
            return std::nullopt;
        }
        case QJsonValue::String:
            value = Value(json.toString());
            return std::nullopt;
        case QJsonValue::Object:
            return readObject(json.toObject(), value, where);
        default:
            return refused(QStringLiteral("the value of %1").arg(where));
        }
    }

    std::optional<CloudError> readObject(const QJsonObject& object, Value& value, const QString& where) {
        // One $-key always means a tag, so such a one-entry map with an unknown tag is refused,
        // not kept as a map.
        if (object.size() == 1 && object.begin().key().startsWith(QLatin1Char('$'))) {
            const QString tag = object.begin().key();
            const QJsonValue argument = object.begin().value();
            if (tag == QLatin1String("$double") && argument.isDouble()) {
                value = Value(argument.toDouble());
                return std::nullopt;
            }
            if (tag == QLatin1String("$daysAgo") && argument.isDouble()) {
                // Checked before the conversion: a day count beyond the 64-bit microseconds is no time at all.
                const double days = argument.toDouble();
                // The test is a negated <= so that a NaN day count is refused as well.
                if (!(std::abs(days) <= kMostDaysAgo))
                    return refused(QStringLiteral("the $daysAgo of %1 (%2): more than %3 days away")
                                       .arg(where, QString::number(days), QString::number(kMostDaysAgo)));
                // For 2.5 days this is 216,000,000,000 microseconds; the fraction is truncated,
                // and a negative count gives a later time.
                const qint64 back = qint64(days * double(kMicrosecondsPerDay));
                value = Value(Timestamp::fromMicroseconds(m_now.microseconds() - back));
                return std::nullopt;
            }
            // The argument must be a store path listed under "files" (a key of that map, not a
            // source file); the address comes from the file store.
            if (tag == QLatin1String("$fileURL") && m_files->count(argument.toString())) {
                value = Value(m_store.addressOf(argument.toString()).toString(QUrl::FullyEncoded));
                return std::nullopt;
            }
            return refused(QStringLiteral("the tagged value of %1").arg(where));
        }
        Fields map;
        if (auto error = readMap(object, map, where))
            return error;
        value = Value(std::move(map));
        return std::nullopt;
    }

    QString m_folder;
    const FileStore& m_store;
    Timestamp m_now;
    const std::map<QString, QString>* m_files = nullptr;
};

} // namespace

// Reads and checks the whole sample first, then copies files and sets collections; a refusal while
// reading leaves the store untouched.
std::optional<CloudError> SeedFile::loadIntoEmptyStore(const QString& path, DocumentFile& documents,
                                                       const FileStore& files) {
    // A closed database or one that already holds documents is left alone and answered with no
    // error.
    if (!documents.isOpen() || !documents.isEmpty())
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(QStringLiteral("cannot read ") + path);
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!json.isObject())
        return refused(parseError.errorString());

    Sample sample;
    // Sources are resolved against the JSON file's own folder, and one clock reading serves every
    // $daysAgo.
    Reader reader(QFileInfo(path).absolutePath(), files, Timestamp::now());
    if (auto error = reader.read(json.object(), sample))
        return error;

    // Files first: the documents point at them. A file already in the store stays as it is.
    for (const auto& [storePath, source] : sample.files) {
        const QString target = QDir(files.root()).filePath(storePath);
        if (QFileInfo::exists(target))
            continue;
        QDir().mkpath(QFileInfo(target).absolutePath());
        // A copy keeps the bundle's rights (readable by all); a stored file is its owner's alone.
        if (!QFile::copy(source, target) || !QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner))
            return refused(QStringLiteral("cannot store ") + storePath);
    }
    // Each collection's documents go to the database in one call; the first failure is returned.
    for (const auto& [collection, list] : sample.collections) {
        if (auto error = documents.set(collection, list))
            return error;
    }
    return std::nullopt;
}

} // namespace platform::cloud
