// The repair of a file that does not read whole: a new file made of what still reads of it (Salvage.cpp) takes
// its place, the file and its log files kept aside together under one name beside it (nameBeside). The record
// of a replacement under way (`<file>.replacing`), written before the first rename, lets a stopped process's
// replacement be finished (finishReplacement); once the new file is in place the record stays as what is still
// to be told (`<file>.repaired`), until the caller says it was told (replacementTold).
#include "Platform/ObjectStore/Database.h"

#include "Platform/Foundation/Log.h"
#include "Platform/ObjectStore/DatabaseInternal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace platform::store {

using namespace internal;

QString nameBeside(const QString& path, const QString& what) {
    const QString base = path + QLatin1Char('.') + what + QLatin1Char('-') +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo::exists(name + QStringLiteral("-wal")); ++n)
        name = base + QLatin1Char('-') + QString::number(n);
    return name;
}

namespace {

std::function<bool(ReplacementStep)>& replacementStepHook() {
    static std::function<bool(ReplacementStep)> hook;
    return hook;
}

bool stopsAt(ReplacementStep step) {
    const std::function<bool(ReplacementStep)>& hook = replacementStepHook();
    return hook && hook(step);
}

// Where the new file is made, and the record of a replacement under way, beside the file.
QString newFileOf(const QString& path) {
    return path + QStringLiteral(".recovering");
}

QString recordOf(const QString& path) {
    return path + QStringLiteral(".replacing");
}

// What a finished replacement has still to tell, until the caller says it was told: the record under another
// name, so that it is never taken for a replacement under way, nor for a file kept aside.
QString toTellOf(const QString& path) {
    return path + QStringLiteral(".repaired");
}

// Makes the names in the file's folder (a new one, a rename) last through a power cut, as a file's own sync
// does not. As SQLite does for its journal's folder, a sync that the folder refuses is passed over: the names
// are changed all the same, and only a power cut could undo that.
void syncFolderOf(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return;
    ::fsync(folder);
    ::close(folder);
}

// A file's own files: its log, the log's index, the file itself, in the order they are moved aside. The log
// goes first: a log left without its file would be taken for the next file's.
const QStringList& ownFiles() {
    static const QStringList suffixes = {QStringLiteral("-wal"), QStringLiteral("-shm"), QString()};
    return suffixes;
}

void removeWithLogFiles(const QString& path) {
    for (const QString& suffix : ownFiles())
        QFile::remove(path + suffix);
}

StoreError stopped() {
    return {Cause::InputOutput, QStringLiteral("the replacement was stopped")};
}

// The record names the file kept aside by its name in the same folder, so that it holds wherever the folder
// goes.
QByteArray recordText(const Replacement& replacement) {
    QJsonArray classes;
    for (const Salvaged& s : replacement.classes)
        classes.append(QJsonObject{{QStringLiteral("class"), s.className},
                                   {QStringLiteral("kept"), s.kept},
                                   {QStringLiteral("lost"), s.lost ? QJsonValue(*s.lost) : QJsonValue()}});
    return QJsonDocument(QJsonObject{{QStringLiteral("keptAs"), QFileInfo(replacement.keptAs).fileName()},
                                     {QStringLiteral("nothingRead"), replacement.nothingRead},
                                     {QStringLiteral("classes"), classes}})
        .toJson(QJsonDocument::Compact);
}

// The replacement a record (or what is still to be told, which is the record renamed) tells of; absent for
// a record cut short while it was written.
std::optional<Replacement> readRecord(const QString& path, const QString& recordPath) {
    QFile file(recordPath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonObject record = QJsonDocument::fromJson(file.readAll()).object();
    const QString keptAs = record.value(QStringLiteral("keptAs")).toString();
    if (keptAs.isEmpty() || keptAs.contains(QLatin1Char('/')) || !record.value(QStringLiteral("classes")).isArray())
        return std::nullopt;
    Replacement replacement;
    replacement.keptAs = QFileInfo(path).dir().filePath(keptAs);
    replacement.nothingRead = record.value(QStringLiteral("nothingRead")).toBool();
    for (const QJsonValue c : record.value(QStringLiteral("classes")).toArray()) {
        const QJsonValue lost = c[QStringLiteral("lost")];
        replacement.classes.push_back({c[QStringLiteral("class")].toString(),
                                       c[QStringLiteral("kept")].toInteger(),
                                       lost.isDouble() ? std::optional<qint64>(lost.toInteger()) : std::nullopt});
    }
    return replacement;
}

// The counts of a replacement, with those of an earlier one that were never told: kept as this one found
// them, lost added up class by class, unknown where either is. Its file, and whether its tables read, are
// this one's.
Replacement withUntold(Replacement replacement, const Replacement& untold) {
    for (const Salvaged& earlier : untold.classes) {
        const auto same = std::find_if(replacement.classes.begin(), replacement.classes.end(),
                                       [&](const Salvaged& s) { return s.className == earlier.className; });
        if (same == replacement.classes.end())
            replacement.classes.push_back({earlier.className, 0, earlier.lost});
        else if (same->lost && earlier.lost)
            *same->lost += *earlier.lost;
        else
            same->lost.reset();
    }
    return replacement;
}

// Written whole and synced before the first rename: a record that does not read was cut short before any.
bool writeRecord(const QString& path, const Replacement& replacement) {
    const QByteArray text = recordText(replacement);
    QFile file(recordOf(path));
    file.remove();
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                                   QFileDevice::ReadOwner | QFileDevice::WriteOwner) &&
                         file.write(text) == text.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    if (!written)
        file.remove();
    else
        syncFolderOf(path);
    return written;
}

// The record becomes what is still to be told, in one rename that takes the place of what an earlier
// replacement left untold (the record counts it too, see replaceWithReadable). A record that cannot be
// renamed now stays: the next finishReplacement renames it.
void keepToTell(const QString& path) {
    if (::rename(QFile::encodeName(recordOf(path)).constData(), QFile::encodeName(toTellOf(path)).constData()) !=
        0)
        platform::log(QStringLiteral("Object store: %1 cannot be renamed to %2 now")
                          .arg(recordOf(path), toTellOf(path)));
    syncFolderOf(path);
}

// Moves the file and its log files aside and puts the new file in their place, as the record says; what an
// earlier run moved already is passed over, so a stopped run is finished by running it again. Answers why it
// cannot go on, or no error.
StoreError moveAsideAndPutInPlace(const QString& path, const Replacement& replacement) {
    const ReplacementStep steps[] = {ReplacementStep::MoveLog, ReplacementStep::MoveLogIndex,
                                     ReplacementStep::MoveFile};
    for (qsizetype i = 0; i < ownFiles().size(); ++i) {
        if (stopsAt(steps[i]))
            return stopped();
        const QString from = path + ownFiles()[i];
        const QString to = replacement.keptAs + ownFiles()[i];
        if (!QFileInfo::exists(from))
            continue;
        // An index of the log made anew after its log was moved: the one kept aside is the log's own.
        if (QFileInfo::exists(to) && ownFiles()[i] == QLatin1String("-shm")) {
            QFile::remove(from);
            continue;
        }
        if (!QFile::rename(from, to))
            return {Cause::NotWritable, QStringLiteral("%1 cannot be moved to %2").arg(from, to)};
    }
    if (stopsAt(ReplacementStep::PutInPlace))
        return stopped();
    if (!QFile::rename(newFileOf(path), path))
        return {Cause::NotWritable, QStringLiteral("the new file cannot take the place of %1").arg(path)};
    // The new file is in its place for good before the record says the replacement is done.
    syncFolderOf(path);
    if (stopsAt(ReplacementStep::Forget))
        return stopped();
    keepToTell(path);
    return {};
}

void logReplacement(const QString& path, const Replacement& replacement) {
    QStringList counts;
    for (const Salvaged& s : replacement.classes) {
        if (s.kept > 0 || s.lost != 0)
            counts << QStringLiteral("%1 %2 kept, %3 lost")
                          .arg(s.className)
                          .arg(s.kept)
                          .arg(s.lost ? QString::number(*s.lost) : QStringLiteral("an unknown number"));
    }
    platform::log(QStringLiteral("Object store: %1 is kept as %2, with its log files; a new file holds what "
                                 "still read of it (%3)")
                      .arg(path, replacement.keptAs,
                           replacement.nothingRead ? QStringLiteral("nothing read under the key")
                           : counts.isEmpty()      ? QStringLiteral("nothing")
                                                   : counts.join(QStringLiteral("; "))));
}

} // namespace

std::optional<Replacement> Database::replaceWithReadable(const OpenOptions& options, const QString& what,
                                                         StoreError& error) {
    error = {};
    const QString& path = options.path;
    const QString fresh = newFileOf(path);
    removeWithLogFiles(fresh);
    OpenOptions made = options;
    made.path = fresh;
    made.readOnly = false;
    made.compactOnOpen = false;
    made.verifyEveryPage = false;
    Replacement replacement;
    {
        std::unique_ptr<Database> db = open(made, error);
        if (!db) {
            error.message = QStringLiteral("the new file cannot be made: ") + error.message;
            removeWithLogFiles(fresh);
            return std::nullopt;
        }
        OpenOptions from = options;
        from.readOnly = true;
        bool tablesRead = false;
        std::optional<std::vector<Salvaged>> salvaged = db->addReadableObjects(from, &tablesRead);
        if (!salvaged) {
            error = db->lastError();
            error.message = QStringLiteral("the new file cannot be written: ") + error.message;
            db.reset();
            removeWithLogFiles(fresh);
            return std::nullopt;
        }
        replacement.classes = std::move(*salvaged);
        replacement.nothingRead = !tablesRead;
    }
    // Closing wrote the new file's log into it: it is one whole file before anything is moved.
    if (QFileInfo::exists(fresh + QStringLiteral("-wal"))) {
        removeWithLogFiles(fresh);
        error = {Cause::DiskFull, QStringLiteral("the new file was not written whole")};
        return std::nullopt;
    }
    replacement.keptAs = nameBeside(path, what);
    // An earlier replacement not yet told is told with this one: its record goes when this one takes its
    // place, and what it lost must not go with it. Merged into the record before it is written, so that a
    // replacement finished by a later launch counts the earlier one once.
    if (const std::optional<Replacement> untold = readRecord(path, toTellOf(path))) {
        platform::log(QStringLiteral("Object store: the replacement of %1 that was kept as %2 was not told yet; "
                                     "it is told with this one")
                          .arg(path, untold->keptAs));
        replacement = withUntold(std::move(replacement), *untold);
    }
    if (stopsAt(ReplacementStep::Record)) {
        error = stopped();
        return std::nullopt;
    }
    if (!writeRecord(path, replacement)) {
        removeWithLogFiles(fresh);
        error = {Cause::NotWritable, QStringLiteral("the record of the replacement cannot be written beside %1")
                                         .arg(path)};
        return std::nullopt;
    }
    // From here on the record stands for the replacement: one that cannot go on now is finished later.
    error = moveAsideAndPutInPlace(path, replacement);
    if (error.isError())
        return std::nullopt;
    logReplacement(path, replacement);
    return replacement;
}

std::optional<Replacement> Database::finishReplacement(const QString& path, StoreError& error) {
    error = {};
    const QString fresh = newFileOf(path);
    const bool freshWhole = QFileInfo::exists(fresh) && !QFileInfo::exists(fresh + QStringLiteral("-wal"));
    const std::optional<Replacement> replacement = readRecord(path, recordOf(path));
    if (!replacement) {
        QFile::remove(recordOf(path));
        // Stopped before its record: nothing was moved, and the file is read again at its open. An earlier
        // version's replacement moved the file without a record; its new file is whole once that is done.
        if (freshWhole && !QFileInfo::exists(path) && !QFileInfo::exists(path + QStringLiteral("-wal")) &&
            QFile::rename(fresh, path))
            return std::nullopt;
        removeWithLogFiles(fresh);
        // A replacement finished earlier and not told yet.
        return readRecord(path, toTellOf(path));
    }
    if (!QFileInfo::exists(fresh)) {
        // Put in place already: only the record was left. The new file was whole before the record was
        // written; the file kept aside may have been removed since by the person, which changes nothing.
        if (QFileInfo::exists(path)) {
            if (!QFileInfo::exists(replacement->keptAs))
                platform::log(QStringLiteral("Object store: %1, kept aside when %2 was replaced, is no longer "
                                             "there")
                                  .arg(replacement->keptAs, path));
            keepToTell(path);
            logReplacement(path, *replacement);
            return replacement;
        }
        error = {Cause::MissingFile,
                 QStringLiteral("the new file that was to replace %1 is missing; %2 tells what was moved")
                     .arg(path, recordOf(path))};
        return std::nullopt;
    }
    error = moveAsideAndPutInPlace(path, *replacement);
    if (error.isError())
        return std::nullopt;
    logReplacement(path, *replacement);
    return replacement;
}

void Database::replacementTold(const QString& path) {
    QFile::remove(toTellOf(path));
}

void setReplacementStepHook(std::function<bool(ReplacementStep)> hook) {
    replacementStepHook() = std::move(hook);
}

} // namespace platform::store
