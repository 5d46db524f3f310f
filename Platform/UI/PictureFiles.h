#pragma once

#include <QFileInfoList>
#include <QImage>
#include <QString>
#include <QStringList>

namespace platform::ui {

// The desktop's photo library as the picture chooser sees it: the picture files of a folder, its subfolders,
// the usual places pictures are kept, and a picture read whole (scaled down when it is very large) or as a
// thumbnail. Reading is safe on any thread; nothing here touches widgets.
class PictureFiles {
public:
    // A picture larger than this is read scaled down to it, keeping its shape: a photo of any size is
    // chosen, and what is handed over stays well within what an image may allocate.
    static constexpr qint64 kMaxPixels = 16'000'000;
    // What a reader may allocate for a picture it reads whole before scaling it down (the formats that cannot
    // scale while they read, a 16-bit PNG among them): a 24-megapixel picture at 16 bits a channel, with
    // room.
    static constexpr int kReaderLimitMegabytes = 256;
    // The most pixels a picture read a row at a time may have: as many as a picture read whole may have under
    // that limit, at 8 bits a channel. Read a row at a time, it needs little memory at any size, but its time
    // grows with its pixels.
    static constexpr qint64 kMaxSourcePixels = qint64(kReaderLimitMegabytes) * 1024 * 1024 / 4;

    struct Place {
        QString name; // in the app's language
        QString path;
    };

    struct Reading {
        QImage image;
        // Why there is no image, in the app's language; empty when there is one.
        QString failure;
        bool ok() const { return failure.isEmpty(); }
    };

    // The name patterns of the picture files listed (the picture formats this program reads).
    static QStringList nameFilters();
    // The pictures of a folder, newest first (the same time by name); no hidden files, no other files.
    static QFileInfoList pictures(const QString& folder);
    // The subfolders of a folder by name; no hidden ones.
    static QFileInfoList folders(const QString& folder);
    // The folders the chooser offers: pictures, downloads, desktop, documents and home, those that exist,
    // each once.
    static QList<Place> places();
    // The folder the chooser opens on: the remembered one while it exists, else the pictures folder, else
    // the home folder.
    static QString startFolder(const QString& remembered);
    // A folder's name as the chooser shows it: a place's name for a place.
    static QString displayName(const QString& folder);

    // Raises Qt's limit on what a picture reader may allocate to kReaderLimitMegabytes, never lowering it:
    // Qt's default holds a 24-megapixel picture only at 8 bits a channel. The limit is the whole program's,
    // so it is raised on the main thread before the chooser's first read.
    static void allowPhotoSizedReads();
    // The picture of a file, upright, at most maxPixels large; a picture cut short is refused.
    static Reading read(const QString& path, qint64 maxPixels = kMaxPixels);
    // The picture scaled down so that it covers a square of the side (in pixels), upright; a failure's
    // image is null.
    static Reading thumbnail(const QString& path, int side);
};

} // namespace platform::ui
