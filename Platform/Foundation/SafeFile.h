#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

namespace platform::safefile {

// Replaces the file at path (an absolute path, in a folder that exists) with one holding exactly bytes: they
// are written to a new file beside it, synced to the disk, read back and compared, and only then renamed over
// the file. A write the system refuses or cuts short, a sync that fails or a file that does not read back as
// written (a full disk can make a write look whole) leaves the file as it was; the log says why and the
// failure handler hears of it. With keepPreviousAs, the file replaced stays under that name (a link to it
// made before the rename, so the bytes are synced once per change; where the file system has no links, as on
// a FAT memory stick, a copy written, synced and read back the same way). A process killed at any point
// leaves the file either as it was or as it is now, and at most temporaries beside it (see removeLeftovers).
bool replace(const QString& path, const QByteArray& bytes, const QString& keepPreviousAs = {});

// The one shape of every temporary this program writes beside a file: "<name>.saving-" and six letters or
// digits. As a QTemporaryFile template (its six X are replaced by letters), for writers of their own.
QString temporaryTemplate(const QString& path);
// Removes the temporaries that a write stopped by a kill left beside path.
void removeLeftovers(const QString& path);
// Removes the file at path when it is such a temporary, by its name's exact shape alone (a name of any other
// shape may be the person's own); answers whether it did. A start hands it to the one walk of the Library.
bool removeIfLeftover(const QString& path);

// Why a replace failed, as the person is told it.
enum class Refusal { DiskFull, FolderNotWritable, Other };
// The cause of the latest failed replace; Other before any.
Refusal lastRefusal();

// Told of every failed replace, with the path, on the thread that wrote; none by default.
void setFailureHandler(std::function<void(const QString& path)> handler);
// Failed replaces since the process started.
int failureCount();

// The steps of a replace, for tests that make one of them fail.
enum class Step { Create, Write, Sync, ReadBack, LinkPrevious, Rename, KeepPrevious };
// Returns 0 to let the step run, a system error number to make it fail with that error (a write fails after
// half the bytes, a read-back finds the file emptied), or kStop to leave everything as it stands at that
// point, as a kill would; at ReadBack, kOneByteChanged makes the read-back find one byte of the file changed,
// its size as written. An empty function restores the plain behaviour.
constexpr int kStop = -1;
constexpr int kOneByteChanged = -2;
void setStepHook(std::function<int(Step)> hook);

} // namespace platform::safefile
