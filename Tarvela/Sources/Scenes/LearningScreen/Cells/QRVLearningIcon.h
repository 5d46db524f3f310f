#pragma once

#include <QPixmap>
#include <QString>

// The icons of the question screens by name. The image of that name in the app's resources when there is
// one; otherwise a drawn likeness of the same size, so that picks and verdicts stay visible without the
// artwork. Option icons are templates (drawn in one colour, tinted where shown); the status marks are
// coloured.
class QRVLearningIcon {
public:
    static QPixmap named(const QString& name);
    // The size in points a name stands for: its suffix tells the size class.
    static qreal pointSize(const QString& name);
};
