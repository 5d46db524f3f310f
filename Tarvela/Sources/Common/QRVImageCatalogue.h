#pragma once

#include <QPixmap>
#include <QString>
#include <QStringList>

// Every picture the app shows by name and does not draw itself: the About rows' icons, the study guide's step
// pictures, the ads explanation's banner and the comments' send button and author placeholder. They are drawn from the Material Icons font (Apache 2.0), which
// the setup installs from Debian; where the font is missing the picture is null and the miss is logged once.
class QRVImageCatalogue {
public:
    // Null for a name the catalogue does not hold.
    static QPixmap named(const QString& name);
    // Every name the catalogue holds.
    static QStringList names();
};
