#include "Platform/Foundation/SafeFile.h"

#include "Platform/Foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

namespace platform::safefile {

namespace {

const QString kTemporaryMark = QStringLiteral(".saving-");

std::mutex s_mutex; // guards the two functions below
std::function<void(const QString&)> s_failureHandler;
std::function<int(Step)> s_stepHook;
std::atomic<int> s_failures{0};
std::atomic<Refusal> s_lastRefusal{Refusal::Other};

int hookFor(Step step) {
    std::function<int(Step)> hook;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        hook = s_stepHook;
    }
    return hook ? hook(step) : 0;
}

const char* stepName(Step step) {
    switch (step) {
    case Step::Create:
        return "making the new file";
    case Step::Write:
        return "writing";
    case Step::Sync:
        return "syncing to the disk";
    case Step::ReadBack:
        return "reading back";
    case Step::LinkPrevious:
        return "keeping the previous file";
    case Step::Rename:
        return "putting the new file in place";
    case Step::KeepPrevious:
        return "naming the previous file";
    }
    return "";
}

// The name of a temporary and the name of the file it was for ("<name>.saving-XXXXXX").
const QRegularExpression& temporaryShape() {
    static const QRegularExpression shape(QStringLiteral("^(.+)\\.saving-[A-Za-z0-9]{6}$"));
    return shape;
}

// A name no earlier write left behind: "<base>.saving-" and six letters or digits.
QString temporaryName(const QString& base) {
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QString name = base + kTemporaryMark;
    for (int i = 0; i < 6; ++i)
        name += QLatin1Char(kAlphabet[QRandomGenerator::global()->bounded(int(sizeof kAlphabet - 1))]);
    return name;
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

Refusal refusalOf(int error) {
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return Refusal::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return Refusal::FolderNotWritable;
    default:
        return Refusal::Other;
    }
}

// Whether link failed because the file system has no hard links (FAT and exFAT answer EPERM, some user-space
// file systems ENOSYS), not for want of room or rights that a copy would meet as well.
bool linksUnsupported(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOSYS || error == EMLINK;
}

bool fail(const QString& path, Step step, int error) {
    ++s_failures;
    s_lastRefusal = refusalOf(error);
    log(QStringLiteral("SafeFile: %1 is not replaced (%2: %3); the file stays as it was")
            .arg(path, QLatin1String(stepName(step)), QString::fromLocal8Bit(std::strerror(error))));
    std::function<void(const QString&)> handler;
    {
        const std::lock_guard<std::mutex> lock(s_mutex);
        handler = s_failureHandler;
    }
    if (handler)
        handler(path);
    return false;
}

bool writeAll(int fd, const char* data, qsizetype size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Whether the file holds exactly bytes, read through the system rather than any buffer of ours.
bool readsBackAs(int fd, const QByteArray& bytes) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_size != bytes.size())
        return false;
    QByteArray back(bytes.size() + 1, Qt::Uninitialized);
    qsizetype got = 0;
    while (got < back.size()) {
        const ssize_t n = ::pread(fd, back.data() + got, size_t(back.size() - got), off_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    return got == bytes.size() && std::memcmp(back.constData(), bytes.constData(), size_t(got)) == 0;
}

// Reads the whole file at path into bytes; 0, or the error that kept it from being read.
int readWhole(const QByteArray& path, QByteArray* bytes) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    bytes->clear();
    char chunk[16384];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        bytes->append(chunk, n);
    }
    ::close(fd);
    return error;
}

// What a step hook asks for: run (0), fail with an error, or stop as a kill would.
struct Injected {
    int value;
    bool stop() const { return value == kStop; }
    bool failure() const { return value > 0; }
};

// Whether fileName is a temporary of this module beside the file called name.
bool isLeftoverOf(const QString& fileName, const QString& name) {
    const QRegularExpressionMatch match = temporaryShape().match(fileName);
    return match.hasMatch() && match.captured(1) == name;
}

// Writes bytes to a new temporary beside base (its name in temporary), synced and read back as written, each
// step open to the step hook. Answers 0; kStop, everything left as it stands, as a kill would; or the error
// of the step named in failed, the temporary removed.
int writeTemporary(const QString& base, const QByteArray& bytes, QByteArray* temporary, Step* failed) {
    int fd = -1;
    Injected injected{hookFor(Step::Create)};
    if (injected.stop())
        return kStop;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        *temporary = encoded(temporaryName(base));
        fd = injected.failure()
                 ? (errno = injected.value, -1)
                 : ::open(temporary->constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *failed = Step::Create;
        return errno;
    }
    auto abandon = [&](Step step, int error) {
        if (fd >= 0)
            ::close(fd);
        ::unlink(temporary->constData());
        *failed = step;
        return error;
    };
    auto stopHere = [&] {
        ::close(fd);
        return kStop;
    };

    injected = {hookFor(Step::Write)};
    if (injected.stop())
        return stopHere();
    if (injected.failure()) {
        // A disk that fills part way: half the bytes go in, then the system refuses the rest.
        writeAll(fd, bytes.constData(), bytes.size() / 2);
        return abandon(Step::Write, injected.value);
    }
    if (!writeAll(fd, bytes.constData(), bytes.size()))
        return abandon(Step::Write, errno);

    injected = {hookFor(Step::Sync)};
    if (injected.stop())
        return stopHere();
    if (injected.failure())
        return abandon(Step::Sync, injected.value);
    if (::fsync(fd) != 0)
        return abandon(Step::Sync, errno);

    injected = {hookFor(Step::ReadBack)};
    if (injected.stop())
        return stopHere();
    if (injected.failure() && ::ftruncate(fd, 0) != 0) // a write that looked whole and left nothing
        return abandon(Step::ReadBack, errno);
    if (injected.value == kOneByteChanged && !bytes.isEmpty()) { // a write that kept its size, not its bytes
        const char changed = char(~bytes.at(bytes.size() / 2));
        if (::pwrite(fd, &changed, 1, off_t(bytes.size() / 2)) != 1)
            return abandon(Step::ReadBack, errno);
    }
    if (!readsBackAs(fd, bytes))
        return abandon(Step::ReadBack, EIO);
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon(Step::ReadBack, errno);
    return 0;
}

} // namespace

bool replace(const QString& path, const QByteArray& bytes, const QString& keepPreviousAs) {
    if (!QDir::isAbsolutePath(path))
        return fail(path, Step::Create, ENOENT);
    QByteArray temporaryPath;
    Step failed = Step::Create;
    const int written = writeTemporary(path, bytes, &temporaryPath, &failed);
    if (written == kStop)
        return false;
    if (written != 0)
        return fail(path, failed, written);

    // Undoes what this write made, and says why it stopped.
    auto abandon = [&](Step step, int error, const QByteArray& alsoRemove = {}) {
        ::unlink(temporaryPath.constData());
        if (!alsoRemove.isEmpty())
            ::unlink(alsoRemove.constData());
        return fail(path, step, error);
    };

    // The file being replaced gets a second name before the rename takes the first, so that the previous
    // settings are never missing; they take the copy's name only once the new file is in place.
    QByteArray previousLink;
    const QByteArray target = encoded(path);
    if (!keepPreviousAs.isEmpty() && QFileInfo::exists(path)) {
        Injected injected{hookFor(Step::LinkPrevious)};
        if (injected.stop())
            return false;
        previousLink = encoded(temporaryName(keepPreviousAs));
        int error = injected.failure()
                        ? injected.value
                        : (::link(target.constData(), previousLink.constData()) == 0 ? 0 : errno);
        // Without links the previous file is written again as a temporary of the copy, which then goes in
        // place as the link would.
        if (error != 0 && linksUnsupported(error)) {
            QByteArray previous;
            error = readWhole(target, &previous);
            if (error == 0)
                error = writeTemporary(keepPreviousAs, previous, &previousLink, &failed);
            if (error == kStop)
                return false;
        }
        if (error != 0)
            return abandon(Step::LinkPrevious, error);
    }

    Injected injected{hookFor(Step::Rename)};
    if (injected.stop())
        return false;
    if (injected.failure())
        return abandon(Step::Rename, injected.value, previousLink);
    if (::rename(temporaryPath.constData(), target.constData()) != 0)
        return abandon(Step::Rename, errno, previousLink);

    if (!previousLink.isEmpty()) {
        injected = {hookFor(Step::KeepPrevious)};
        if (injected.stop())
            return true;
        const bool kept = !injected.failure() &&
                          ::rename(previousLink.constData(), encoded(keepPreviousAs).constData()) == 0;
        const int error = injected.failure() ? injected.value : errno;
        // A rename between two names of one file does nothing, and would leave the link.
        ::unlink(previousLink.constData());
        // The new file is in place: the write succeeded, only the copy is one change older than it would be.
        if (!kept)
            log(QStringLiteral("SafeFile: %1 is replaced, but the previous file could not be kept as %2 (%3)")
                    .arg(path, keepPreviousAs, QString::fromLocal8Bit(std::strerror(error))));
    }
    return true;
}

QString temporaryTemplate(const QString& path) {
    return path + kTemporaryMark + QStringLiteral("XXXXXX");
}

void removeLeftovers(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    QDir folder = info.dir();
    const QStringList entries =
        folder.entryList({name + kTemporaryMark + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& entry : entries)
        if (isLeftoverOf(entry, name))
            removeIfLeftover(folder.filePath(entry));
}

bool removeIfLeftover(const QString& path) {
    if (!temporaryShape().match(QFileInfo(path).fileName()).hasMatch() || !QFile::remove(path))
        return false;
    log(QStringLiteral("SafeFile: removed %1, left by a write that was stopped").arg(path));
    return true;
}

Refusal lastRefusal() {
    return s_lastRefusal.load();
}

void setFailureHandler(std::function<void(const QString& path)> handler) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_failureHandler = std::move(handler);
}

int failureCount() { return s_failures.load(); }

void setStepHook(std::function<int(Step)> hook) {
    const std::lock_guard<std::mutex> lock(s_mutex);
    s_stepHook = std::move(hook);
}

} // namespace platform::safefile
