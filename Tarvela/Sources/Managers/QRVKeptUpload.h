#pragma once

#include "Platform/Foundation/Clock.h"

#include <QPixmap>
#include <QString>
#include <QUrl>

#include <optional>

// A picture a form uploaded for a submission that was not stored, kept so that the next try sends the same
// picture without uploading it again: every stored upload takes from the person's upload budget. The service
// removes an upload that no document names once its grant is over (ten minutes as deployed): a kept one serves
// only well within that, for half the grant, and a picture picked anew is uploaded anew.
struct QRVKeptUpload {
    qint64 pictureKey = 0; // the picture sent (QPixmap::cacheKey)
    QString path;
    QUrl url;
    double uploadedAt = 0; // on the interface's clock

    // How long a kept upload serves: half the grant of the services the app uploads to (none without them).
    static double servesSeconds();

    static QRVKeptUpload of(const QPixmap& picture, QString path, QUrl url) {
        return {picture.cacheKey(), std::move(path), std::move(url), platform::Clock::current().now()};
    }
    bool serves(const QPixmap& picture) const {
        return picture.cacheKey() == pictureKey &&
               platform::Clock::current().now() - uploadedAt < servesSeconds();
    }
};

// The listing form's kept uploads, one per picture of the listing.
struct QRVKeptBusinessPictures {
    std::optional<QRVKeptUpload> profile;
    std::optional<QRVKeptUpload> certificate;
};
