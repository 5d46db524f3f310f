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
// made before the rename), so the bytes are synced once per change. A process killed at any point leaves the
// file either as it was or as it is now, and at most a temporary beside it (see removeLeftovers).
bool replace(const QString& path, const QByteArray& bytes, const QString& keepPreviousAs = {});

// Removes the temporaries that a write stopped by a kill left beside path: this module's, and those of the
// earlier writes through Qt's save file ("<name>.XXXXXX").
void removeLeftovers(const QString& path);
// Removes the file at path when it is such a temporary ("<name>.saving-XXXXXX", or Qt's "<name>.json.XXXXXX"
// beside the JSON file it was for); answers whether it did. A start hands it to the one walk of the Library.
bool removeIfLeftover(const QString& path);

// Told of every failed replace, with the path, on the thread that wrote; none by default.
void setFailureHandler(std::function<void(const QString& path)> handler);
// Failed replaces since the process started.
int failureCount();

// The steps of a replace, for tests that make one of them fail.
enum class Step { Create, Write, Sync, ReadBack, LinkPrevious, Rename, KeepPrevious };
// Returns 0 to let the step run, a system error number to make it fail with that error (a write fails after
// half the bytes, a read-back finds the file emptied), or kStop to leave everything as it stands at that
// point, as a kill would. An empty function restores the plain behaviour.
constexpr int kStop = -1;
void setStepHook(std::function<int(Step)> hook);

} // namespace platform::safefile
