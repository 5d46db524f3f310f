// The judgement of a write-ahead log left beside a file (a crash's, or one that belongs elsewhere), before the
// file is opened for writing, which would write the log into it: the log's frames as SQLite reads them, where
// the file alone and the log's first commit stand in the file's run of commits (LogStart), and so which log
// belongs to which file. A log that does not belong to the file is set aside, kept, under another name.
#include "Platform/ObjectStore/Database.h"

#include "Platform/Foundation/Log.h"
#include "Platform/ObjectStore/DatabaseInternal.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <vector>

namespace platform::store {

using namespace internal;

namespace {

// The size of a log's header: a log no longer than it holds no page.
constexpr qint64 kLogHeaderSize = 32;

// One page the log holds: where its frame begins, which page of the file it is, and whether it ends a commit.
struct LogFrame {
    qint64 at = 0;
    quint32 page = 0;
    bool endsCommit = false;
};

struct LogFrames {
    qint64 pageSize = 0;
    std::vector<LogFrame> frames; // those that carry the header's salt, as SQLite reads them, in order
};

// Empty when the file is no log.
LogFrames framesOf(QFile& log) {
    LogFrames read;
    if (!log.seek(0))
        return read;
    const QByteArray header = log.read(kLogHeaderSize);
    if (header.size() < kLogHeaderSize)
        return read;
    const auto number = [](const QByteArray& bytes, int at) {
        return qFromBigEndian<quint32>(bytes.constData() + at);
    };
    if ((number(header, 0) & ~1u) != 0x377f0682u) // the two magic numbers of a log
        return read;
    const qint64 pageSize = number(header, 8) == 1 ? 65536 : number(header, 8);
    if (pageSize < 512 || pageSize > 65536)
        return read;
    const qint64 frameSize = 24 + pageSize;
    for (qint64 at = kLogHeaderSize; at + frameSize <= log.size(); at += frameSize) {
        if (!log.seek(at))
            break;
        const QByteArray frame = log.read(24);
        if (frame.size() < 24 || frame.mid(8, 8) != header.mid(16, 8))
            break;
        // The size of the file after the commit is set on a commit's last page only.
        read.frames.push_back({at, number(frame, 0), number(frame, 4) != 0});
    }
    read.pageSize = pageSize;
    return read;
}

// The length of the log up to the end of its first commit: its header and the pages of that commit. None when
// the log holds no commit or is no log.
std::optional<qint64> firstCommitLength(const QString& log) {
    QFile file(log);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const LogFrames read = framesOf(file);
    for (const LogFrame& frame : read.frames) {
        if (frame.endsCommit)
            return frame.at + 24 + read.pageSize;
    }
    return std::nullopt;
}

// Whether the file's page holds, byte for byte, a version of it that a commit in the log wrote: a checkpoint
// copied it there. Every write of a page is encrypted under a fresh random vector, so equal bytes are that
// very write, never an equal state of another copy of the file.
bool holdsAPageOfTheLog(const QString& path, const QString& logPath, qint64 page) {
    QFile log(logPath);
    QFile file(path);
    if (page < 1 || !log.open(QIODevice::ReadOnly) || !file.open(QIODevice::ReadOnly))
        return false;
    const LogFrames read = framesOf(log);
    if (!file.seek((page - 1) * read.pageSize))
        return false;
    const QByteArray held = file.read(read.pageSize);
    std::vector<qint64> written; // the frames of the page, since the last commit ended
    for (const LogFrame& frame : read.frames) {
        if (frame.page == quint32(page))
            written.push_back(frame.at);
        if (!frame.endsCommit)
            continue;
        for (const qint64 at : written) {
            if (log.seek(at + 24) && log.read(read.pageSize) == held)
                return true;
        }
        written.clear();
    }
    return false;
}

// Where the file alone stands, and where its log's first commit stands; each absent when it cannot be told.
struct LogStart {
    std::optional<CommitTie> fileAlone;
    std::optional<CommitTie> firstCommit;
    bool fileHoldsACommitOfTheLog = false;
};

// Looked at where the file and its log are (see logview::open). The file alone does not read after a crash in
// the middle of writing the log into it.
LogStart logStart(const OpenOptions& options, Derivation derivation) {
    LogStart start;
    std::optional<qint64> commitsPage;
    const auto tieSeeing = [&](qint64 logBytes) {
        StoreError error;
        const ConnectionHandle db = connect(options, true, error, derivation, logBytes);
        if (error.isError())
            return std::optional<CommitTie>();
        commitsPage = queryInt(db.get(), QByteArray("SELECT rootpage FROM sqlite_master WHERE name = ") +
                                             "'" + QByteArray(kCommitsTable).replace('"', "") + "'");
        return commitTie(db.get());
    };
    const QString logPath = options.path + QStringLiteral("-wal");
    start.fileAlone = tieSeeing(logview::kFileAlone);
    start.fileHoldsACommitOfTheLog = commitsPage && holdsAPageOfTheLog(options.path, logPath, *commitsPage);
    if (const std::optional<qint64> firstCommit = firstCommitLength(logPath))
        start.firstCommit = tieSeeing(*firstCommit);
    return start;
}

// Why the log (whose last commit stands at `logEnd`) was not written for the file as it is, or an empty text
// when it was, or when that cannot be told.
QString notWrittenForTheFile(const OpenOptions& options, Derivation derivation, const CommitTie& logEnd) {
    const LogStart start = logStart(options, derivation);
    if (!start.fileAlone)
        return {};
    const CommitTie& file = *start.fileAlone;
    // Replaying an older log would take the file back to an older state and lose the commits since.
    const auto older = [&] {
        return file.count > logEnd.count
                   ? QStringLiteral("the log ends at commit %1, the file alone holds commit %2")
                         .arg(logEnd.count)
                         .arg(file.count)
                   : QString();
    };
    // A file of an earlier version, not yet tied to its log.
    if (!file.file)
        return older();
    if (logEnd.file != file.file)
        return QStringLiteral("the log was written for another file");
    const std::optional<CommitTie>& first = start.firstCommit;
    // No commit that drew a new state (an earlier version's log): only the counts tell.
    if (!first || first->state == file.state)
        return older();
    if (first->previous == file.state)
        return {};
    // A checkpoint wrote (a part of) the log into the file before the log was left.
    if (start.fileHoldsACommitOfTheLog)
        return {};
    return QStringLiteral("the log goes on from commit %1 of another copy of the file, which holds commit %2")
        .arg(first->count - 1)
        .arg(file.count);
}

} // namespace

// Verifies a log left beside a writable file before the file is opened for writing, which would write the log
// into it. Answers why the file cannot be opened, or no error when it may be (with or without its log).
StoreError internal::verifyLeftoverLog(const OpenOptions& options, Derivation derivation) {
    const QString log = options.path + QStringLiteral("-wal");
    const qint64 logSize = QFileInfo(log).size();
    if (logSize == 0) // no log, or one without any page
        return {};
    CommitTie logEnd;
    bool holdsNothing = false;
    const StoreError withLog = verifyReadOnly(options, derivation, &logEnd, &holdsNothing);
    QString mismatch;
    if (withLog.cause == Cause::Unreadable) {
        mismatch = withLog.message;
    } else if (withLog.isError()) {
        return withLog;
    } else if (holdsNothing) {
        // Left by a first launch that ended while it made the file: no answer was ever committed, and the
        // file is made anew. What the log holds is kept all the same.
        if (logSize <= kLogHeaderSize)
            return {};
        mismatch = QStringLiteral("the file never committed its tables");
    } else {
        mismatch = notWrittenForTheFile(options, derivation, logEnd);
    }
    if (mismatch.isEmpty())
        return {};
    // A file that does not read even alone may well have its own log beside it: both stay as they are.
    if (StoreError alone = verifyReadOnly(options, derivation, nullptr, nullptr, logview::kFileAlone);
        alone.isError())
        return alone;
    const QString aside = nameBeside(log, QStringLiteral("set-aside"));
    if (!QFile::rename(log, aside))
        return {Cause::Unreadable,
                mismatch + QStringLiteral("; the log beside the file cannot be set aside")};
    platform::log(
        QStringLiteral("Object store: the write-ahead log beside %1 does not belong to it (%2); it is "
                       "kept as %3")
            .arg(options.path, mismatch, aside));
    return {};
}

} // namespace platform::store
