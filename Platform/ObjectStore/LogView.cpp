#include "Platform/ObjectStore/LogView.h"

#include <QByteArray>
#include <QFile>
#include <QMutex>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform::store::logview {

namespace {

constexpr const char* kLayerName = "tarvela-log-view";

// The system's own file layer, which reads the database file.
sqlite3_vfs* s_system = nullptr;

// The database file as the system's layer opened it (read-only), with the log's index in memory.
struct MainFile {
    sqlite3_file base;
    QByteArray logName; // the log's path as SQLite names it
    qint64 logBytes = kWholeLog;
    std::vector<void*> index; // the log index's regions
};

// The log, read where it is, up to the length the look sees; none of it when the look sees the file alone.
struct LogFile {
    sqlite3_file base;
    int fd = -1;
    qint64 length = 0;
};

constexpr size_t kOwnSize = (std::max(sizeof(MainFile), sizeof(LogFile)) + 15) & ~size_t(15);

sqlite3_file* systemFile(sqlite3_file* file) {
    return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kOwnSize);
}

MainFile* mainFile(sqlite3_file* file) {
    return reinterpret_cast<MainFile*>(file);
}

// The files open through the layer, so that a log's opening finds how much of it its file's look sees.
QMutex s_openMutex;
std::vector<MainFile*> s_open;

// How much of the log the connection being opened on this thread sees; taken by its file's opening.
thread_local std::optional<qint64> t_logBytes;

std::optional<qint64> logBytesFor(const char* logName) {
    QMutexLocker lock(&s_openMutex);
    for (auto it = s_open.rbegin(); it != s_open.rend(); ++it) {
        if ((*it)->logName == logName)
            return (*it)->logBytes;
    }
    return std::nullopt;
}

// MARK: - The database file

int mainClose(sqlite3_file* file) {
    MainFile* main = mainFile(file);
    sqlite3_file* system = systemFile(file);
    const int rc = system->pMethods ? system->pMethods->xClose(system) : SQLITE_OK;
    {
        QMutexLocker lock(&s_openMutex);
        std::erase(s_open, main);
    }
    for (void* region : main->index)
        std::free(region);
    main->~MainFile();
    return rc;
}

int mainRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xRead(system, buffer, amount, offset);
}

int refuseWrite(sqlite3_file*, const void*, int, sqlite3_int64) {
    return SQLITE_READONLY;
}

int refuseTruncate(sqlite3_file*, sqlite3_int64) {
    return SQLITE_READONLY;
}

// Nothing is written, so nothing is to be flushed.
int noSync(sqlite3_file*, int) {
    return SQLITE_OK;
}

int mainFileSize(sqlite3_file* file, sqlite3_int64* size) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xFileSize(system, size);
}

// A reader's lock only: without a writer's, SQLite neither writes the log into the file nor removes it, even
// when it closes the last connection.
int mainLock(sqlite3_file* file, int level) {
    if (level > SQLITE_LOCK_SHARED)
        return SQLITE_BUSY;
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xLock(system, level);
}

int mainUnlock(sqlite3_file* file, int level) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xUnlock(system, level);
}

int mainCheckReservedLock(sqlite3_file* file, int* reserved) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xCheckReservedLock(system, reserved);
}

int mainFileControl(sqlite3_file* file, int op, void* argument) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xFileControl(system, op, argument);
}

int mainSectorSize(sqlite3_file* file) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xSectorSize(system);
}

int mainDeviceCharacteristics(sqlite3_file* file) {
    sqlite3_file* system = systemFile(file);
    return system->pMethods->xDeviceCharacteristics(system);
}

// The log's index lives in this connection's memory: no other connection shares it, and SQLite rebuilds it
// from the log, as it does after a crash.
int indexMap(sqlite3_file* file, int region, int regionSize, int extend, void volatile** pointer) {
    std::vector<void*>& index = mainFile(file)->index;
    *pointer = nullptr;
    if (region >= int(index.size())) {
        if (!extend)
            return SQLITE_OK;
        while (int(index.size()) <= region) {
            void* fresh = std::calloc(1, size_t(regionSize));
            if (!fresh)
                return SQLITE_NOMEM;
            index.push_back(fresh);
        }
    }
    *pointer = index[size_t(region)];
    return SQLITE_OK;
}

int indexLock(sqlite3_file*, int, int, int) {
    return SQLITE_OK;
}

void indexBarrier(sqlite3_file*) {
    std::atomic_thread_fence(std::memory_order_seq_cst);
}

int indexUnmap(sqlite3_file* file, int) {
    std::vector<void*>& index = mainFile(file)->index;
    for (void* region : index)
        std::free(region);
    index.clear();
    return SQLITE_OK;
}

const sqlite3_io_methods kMainMethods = {
    2, // the log's index, no memory-mapped reads
    mainClose, mainRead,   refuseWrite,           refuseTruncate,  noSync,         mainFileSize,
    mainLock,  mainUnlock, mainCheckReservedLock, mainFileControl, mainSectorSize, mainDeviceCharacteristics,
    indexMap,  indexLock,  indexBarrier,          indexUnmap,      nullptr,        nullptr,
};

// MARK: - The log

LogFile* logFile(sqlite3_file* file) {
    return reinterpret_cast<LogFile*>(file);
}

int logClose(sqlite3_file* file) {
    LogFile* log = logFile(file);
    if (log->fd >= 0)
        ::close(log->fd);
    log->fd = -1;
    return SQLITE_OK;
}

int logRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset) {
    const LogFile* log = logFile(file);
    char* into = static_cast<char*>(buffer);
    const qint64 wanted = std::clamp<qint64>(log->length - offset, 0, amount);
    qint64 read = 0;
    while (read < wanted) {
        const ssize_t n = ::pread(log->fd, into + read, size_t(wanted - read), off_t(offset + read));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SQLITE_IOERR_READ;
        if (n == 0)
            break;
        read += n;
    }
    if (read == amount)
        return SQLITE_OK;
    std::memset(into + read, 0, size_t(amount - read));
    return SQLITE_IOERR_SHORT_READ;
}

int logFileSize(sqlite3_file* file, sqlite3_int64* size) {
    *size = logFile(file)->length;
    return SQLITE_OK;
}

int logLock(sqlite3_file*, int) {
    return SQLITE_OK;
}

int logCheckReservedLock(sqlite3_file*, int* reserved) {
    *reserved = 0;
    return SQLITE_OK;
}

int logFileControl(sqlite3_file*, int, void*) {
    return SQLITE_NOTFOUND;
}

int logSectorSize(sqlite3_file*) {
    return 4096;
}

int logDeviceCharacteristics(sqlite3_file*) {
    return 0;
}

const sqlite3_io_methods kLogMethods = {
    1,
    logClose,
    logRead,
    refuseWrite,
    refuseTruncate,
    noSync,
    logFileSize,
    logLock,
    logLock,
    logCheckReservedLock,
    logFileControl,
    logSectorSize,
    logDeviceCharacteristics,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
};

// MARK: - The layer

int layerOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    file->pMethods = nullptr;
    if (flags & SQLITE_OPEN_WAL) {
        const std::optional<qint64> logBytes = name ? logBytesFor(name) : std::nullopt;
        if (!logBytes)
            return SQLITE_CANTOPEN;
        LogFile* log = new (file) LogFile();
        if (*logBytes != kFileAlone) {
            log->fd = ::open(name, O_RDONLY | O_CLOEXEC);
            struct stat status {};
            if (log->fd >= 0 && ::fstat(log->fd, &status) == 0)
                log->length = *logBytes == kWholeLog ? qint64(status.st_size)
                                                     : std::min<qint64>(status.st_size, *logBytes);
            else if (log->fd >= 0 || errno != ENOENT)
                return logClose(file), SQLITE_CANTOPEN;
        }
        log->base.pMethods = &kLogMethods;
        if (outFlags)
            *outFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_WAL;
        return SQLITE_OK;
    }
    if (!(flags & SQLITE_OPEN_MAIN_DB))
        return s_system->xOpen(s_system, name, file, flags, outFlags); // never asked for by a reader
    const int readOnly = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    sqlite3_file* system = systemFile(file);
    system->pMethods = nullptr;
    const int rc = s_system->xOpen(s_system, name, system, readOnly, outFlags);
    if (rc != SQLITE_OK) {
        if (system->pMethods)
            system->pMethods->xClose(system);
        return rc;
    }
    MainFile* main = new (file) MainFile();
    main->logName = QByteArray(name) + "-wal";
    main->logBytes = t_logBytes.value_or(kWholeLog);
    main->base.pMethods = &kMainMethods;
    QMutexLocker lock(&s_openMutex);
    s_open.push_back(main);
    return SQLITE_OK;
}

// A reader may find the log of an empty file stale and remove it; a look removes nothing (and goes on as if
// the log were gone, as SQLite does).
int layerDelete(sqlite3_vfs*, const char*, int) {
    return SQLITE_OK;
}

int layerAccess(sqlite3_vfs*, const char* name, int what, int* result) {
    if (const std::optional<qint64> logBytes = logBytesFor(name)) {
        if (*logBytes == kFileAlone) {
            *result = 0;
            return SQLITE_OK;
        }
    }
    return s_system->xAccess(s_system, name, what, result);
}

sqlite3_vfs s_layer;

bool registerLayer() {
    static std::once_flag once;
    static bool registered = false;
    std::call_once(once, [] {
        s_system = sqlite3_vfs_find("unix");
        if (!s_system)
            return;
        s_layer = *s_system;
        s_layer.pNext = nullptr;
        s_layer.zName = kLayerName;
        s_layer.szOsFile = int(kOwnSize) + s_system->szOsFile;
        s_layer.xOpen = layerOpen;
        s_layer.xDelete = layerDelete;
        s_layer.xAccess = layerAccess;
        registered = sqlite3_vfs_register(&s_layer, 0) == SQLITE_OK;
    });
    return registered;
}

} // namespace

int open(const QString& path, qint64 logBytes, sqlite3** db) {
    *db = nullptr;
    if (!registerLayer())
        return SQLITE_CANTOPEN;
    t_logBytes = logBytes;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), db, SQLITE_OPEN_READONLY, kLayerName);
    t_logBytes.reset();
    return rc;
}

} // namespace platform::store::logview
