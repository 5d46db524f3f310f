#pragma once

#include <QImage>
#include <QString>

// File-system helpers over the application's folders. Paths are plain file paths; an empty path stands for
// an absent one. None of them throws or logs: every failure answers false.
class QKFileManager {
public:
    static QString homeDirectory();
    static QString documentDirectory(); // home/Documents
    static QString libraryDirectory();  // home/Library
    static QString cacheDirectory();    // home/Library/Caches
    static QString tempDirectory();

    // True when a folder is at the path afterwards; a file already at the path answers false.
    static bool createDirectoryAt(const QString& url, bool withIntermediateDirectories);
    // True also when nothing was at the path. Folders go with their contents.
    static bool removeItemSafely(const QString& fileURL);
    // An existing destination is an error.
    static bool copyItem(const QString& fromURL, const QString& toURL);
    static bool moveItem(const QString& fromURL, const QString& toURL);
    // JPEG at the quality (0 to 1), replacing the destination atomically. A null image answers false.
    static bool writeImage(const QImage& image, const QString& destinationURL, double compressionQuality);
    // False when nothing is at the path.
    static bool setICloudBackUpToItem(const QString& itemURL, bool excludedStatus);
};
