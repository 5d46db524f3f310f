#pragma once

#include <QPixmap>
#include <QString>

// The icons of the question screens by name, drawn in code at the size the name stands for. Option icons are
// templates (drawn in one colour, tinted where shown); the status marks are coloured.
class QRVLearningIcon {
public:
    static QPixmap named(const QString& name);
    // The size in points a name stands for: its suffix tells the size class.
    static qreal pointSize(const QString& name);
};
