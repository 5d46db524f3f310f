#pragma once

#include "Platform/UI/Color.h"

#include <QSizeF>

class QKLayoutConstraint;
class QWidget;

// Corners, borders, shadows and constraint look-ups on any view. A null view is left alone.
class QKViewExtensions {
public:
    // Clips the children to the rounded bounds.
    static void makeRoundCorner(QWidget* view, qreal radius);
    static void makeBorder(QWidget* view, const platform::ui::Color& color, qreal width);
    // Stops clipping (a clipped layer shows no shadow), then sets the shadow. The platform draws shadows
    // live, so rasterising is accepted and has nothing to cache.
    static void makeShadow(QWidget* view, const platform::ui::Color& color, QSizeF offset, float opacity,
                           qreal radius, bool shouldRasterize);
    // Black at opacity 0.1, straight down.
    static void makeShadow2(QWidget* view);
    static void makeShadow4(QWidget* view);
    static void makeShadow8(QWidget* view);
    static void makeShadow16(QWidget* view);
    static void makeShadow32(QWidget* view);
    static void makeShadow46(QWidget* view);
    static void makeShadowBubbleCard(QWidget* view);

    // The first active height (width) rule among the view's own constraints that is about the view itself;
    // null when there is none.
    static QKLayoutConstraint* currentHeightConstraint(const QWidget* view);
    static QKLayoutConstraint* currentWidthConstraint(const QWidget* view);
};
