#pragma once

#include <QPixmap>
#include <QSizeF>
#include <QString>

// The dashboard's pictures by their asset names, drawn in code: the topic icons ("icon_cat_...", 44 points
// square) and the built-in study-guide banner ("img_banner_3_buoc_on_thi", drawn at the size asked for).
class QRVDashboardImage {
public:
    static inline const QString kBanner3BuocOnThi = QStringLiteral("img_banner_3_buoc_on_thi");
    static constexpr qreal kIconSize = 44;

    // A null pixmap for a name it does not know.
    static QPixmap named(const QString& name);
    static QPixmap banner3BuocOnThi(QSizeF size);
};
