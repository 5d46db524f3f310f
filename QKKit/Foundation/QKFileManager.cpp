/*
 * Turns QDir, QFile, QSaveFile and the platform folder helpers into path-based operations that
 * answer true or false. The path-taking calls reject an empty path first, then use somethingAt, so
 * a dangling symbolic link counts as occupying its path. Copies walk folders through
 * copyRecursively. Moves try a rename before falling back to copyItem plus removeItemSafely.
 * Images are encoded in memory before QSaveFile replaces the target.
 */
#include "QKKit/Foundation/QKFileManager.h"

#include "Platform/Foundation/Folders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// A dangling symbolic link is still something at the path.
bool somethingAt(const QFileInfo& info) {
    return info.exists() || info.isSymLink();
}

// A folder is recreated entry by entry, hidden and system entries included, while a file or any
// symbolic link, even one to a folder, goes through QFile::copy. mkdir fails when the destination
// already exists, and the first failing entry stops the walk, leaving the partial tree for the
// caller to remove.
bool copyRecursively(const QString& from, const QString& to) {
    const QFileInfo info(from);
    if (!info.isDir() || info.isSymLink())
        return QFile::copy(from, to);
    if (!QDir().mkdir(to))
        return false;
    const QDir source(from);
    const QFileInfoList entries =
        source.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        if (!copyRecursively(entry.filePath(), QDir(to).filePath(entry.fileName())))
            return false;
    }
    return true;
}

} // namespace

QString QKFileManager::homeDirectory() {
    return platform::folders::home();
}
QString QKFileManager::documentDirectory() {
    return platform::folders::documents();
}
QString QKFileManager::libraryDirectory() {
    return platform::folders::library();
}
QString QKFileManager::cacheDirectory() {
    return platform::folders::caches();
}
QString QKFileManager::tempDirectory() {
    return platform::folders::temporary();
}

bool QKFileManager::createDirectoryAt(const QString& url, bool withIntermediateDirectories) {
    if (url.isEmpty())
        return false;
    const QFileInfo info(url);
    // An existing folder answers true without being touched. A file or a dangling link answers
    // false, because isDir is false for both.
    if (somethingAt(info))
        return info.isDir();
    if (withIntermediateDirectories)
        QDir().mkpath(url);
    else
        QDir().mkdir(url);
    // A fresh QFileInfo is needed because info may hold what it saw before the folder was made.
    // The mkdir or mkpath result is not used; only this check decides the answer.
    return QFileInfo(url).isDir();
}

bool QKFileManager::removeItemSafely(const QString& fileURL) {
    if (fileURL.isEmpty())
        return false;
    const QFileInfo info(fileURL);
    // Nothing to remove counts as success.
    if (!somethingAt(info))
        return true;
    // A link to a folder falls through to QFile::remove, which deletes the link and leaves the
    // folder it points to.
    if (info.isDir() && !info.isSymLink())
        return QDir(fileURL).removeRecursively();
    return QFile::remove(fileURL);
}

bool QKFileManager::copyItem(const QString& fromURL, const QString& toURL) {
    if (fromURL.isEmpty() || toURL.isEmpty())
        return false;
    if (!somethingAt(QFileInfo(fromURL)) || somethingAt(QFileInfo(toURL)))
        return false;
    // A folder copied into itself would never end.
    const QString source = QFileInfo(fromURL).absoluteFilePath() + '/';
    // The trailing slash keeps siblings apart: copying /a/b, a target of /a/b/c is refused while
    // /a/bc is allowed.
    if (QFileInfo(toURL).absoluteFilePath().startsWith(source))
        return false;
    if (copyRecursively(fromURL, toURL))
        return true;
    removeItemSafely(toURL); // leave no half copy behind
    return false;
}

bool QKFileManager::moveItem(const QString& fromURL, const QString& toURL) {
    if (fromURL.isEmpty() || toURL.isEmpty())
        return false;
    if (!somethingAt(QFileInfo(fromURL)) || somethingAt(QFileInfo(toURL)))
        return false;
    if (QDir().rename(fromURL, toURL))
        return true;
    // A rename cannot cross file systems; copy and then remove the original.
    return copyItem(fromURL, toURL) && removeItemSafely(fromURL);
}

bool QKFileManager::writeImage(const QImage& image, const QString& destinationURL,
                               double compressionQuality) {
    if (image.isNull() || destinationURL.isEmpty())
        return false;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // NaN becomes 0 and everything else is clamped, then scaled and rounded: 0.855 gives quality
    // 86, 1.7 gives 100 and -1 gives 0.
    const double clamped = std::isnan(compressionQuality) ? 0.0 : std::clamp(compressionQuality, 0.0, 1.0);
    const int quality = int(std::lround(clamped * 100));
    // An encoder failure or empty output returns before the destination is opened, so the old file
    // stays as it was.
    if (!image.save(&buffer, "JPEG", quality) || data.isEmpty())
        return false;
    // The old file stays in place until the new one is complete.
    QSaveFile file(destinationURL);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // A short write returns without a commit, so QSaveFile discards its temporary file and the
    // destination is left untouched.
    if (file.write(data) != data.size())
        return false;
    return file.commit();
}

bool QKFileManager::setICloudBackUpToItem(const QString& itemURL, bool excludedStatus) {
    if (itemURL.isEmpty())
        return false;
    return platform::folders::setExcludedFromBackup(itemURL, excludedStatus);
}
