#pragma once

// The yardstick of the round-corner benches: each rounded widget cut by an all-or-nothing mask along its
// shape, as the layer once did, its background still painted by the layer.
#include "Platform/UI/Layer.h"

#include <QList>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QWidget>

// The layers of the tree that clip to their rounded bounds now cut by masks; each one cut is added to `cut`, so
// that a page whose cells come and go can be cut again as they appear and given back its corners afterwards.
inline void cutWithMasks(QWidget* root, QList<QPointer<platform::ui::Layer>>* cut = nullptr) {
    for (platform::ui::Layer* layer : root->findChildren<platform::ui::Layer*>()) {
        if (!layer->masksToBounds())
            continue;
        auto* widget = static_cast<QWidget*>(layer->parent());
        const qreal radius = layer->cornerRadius();
        layer->setMasksToBounds(false);
        QPainterPath path;
        path.addRoundedRect(QRectF(widget->rect()), radius, radius);
        widget->setMask(QRegion(path.toFillPolygon().toPolygon()));
        if (cut)
            cut->append(layer);
    }
}

// The layers cut by cutWithMasks draw their corners again.
inline void restoreCorners(const QList<QPointer<platform::ui::Layer>>& cut) {
    for (platform::ui::Layer* layer : cut) {
        if (!layer)
            continue;
        static_cast<QWidget*>(layer->parent())->clearMask();
        layer->setMasksToBounds(true);
    }
}
