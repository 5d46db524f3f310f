/*
 * Styles a view through its platform layer and looks up its size constraints. Each styling call
 * first asks Layer::of for the view's layer and changes nothing when it yields none. The numbered
 * shadow presets all funnel through shadowPreset into makeShadow. The two constraint look-ups
 * share currentConstraint, which scans QKLayoutConstraint::constraints for the view.
 */
#include "QKKit/Extensions/QKViewExtensions.h"

#include "Platform/UI/Layer.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <QWidget>

using platform::ui::Color;
using platform::ui::Layer;

namespace {

// Black at opacity 0.1 with no horizontal offset. The rasterise flag passed is true, but
// makeShadow ignores it.
void shadowPreset(QWidget* view, qreal offsetHeight, qreal radius) {
    QKViewExtensions::makeShadow(view, QColor(Qt::black), QSizeF(0, offsetHeight), 0.1f, radius, true);
}

// A rule counts when the view is its first or its second item on the given attribute. Inactive
// rules are skipped, and the first match in creation order wins.
QKLayoutConstraint* currentConstraint(const QWidget* view, QKLayoutConstraint::Attribute attribute) {
    for (QKLayoutConstraint* c : QKLayoutConstraint::constraints(view)) {
        const bool aboutView = (c->firstAttribute() == attribute && c->firstItem() == view) ||
                               (c->secondAttribute() == attribute && c->secondItem() == view);
        if (aboutView && c->isActive())
            return c;
    }
    return nullptr;
}

} // namespace

void QKViewExtensions::makeRoundCorner(QWidget* view, qreal radius) {
    if (Layer* layer = Layer::of(view)) {
        layer->setMasksToBounds(true);
        layer->setCornerRadius(radius);
    }
}

void QKViewExtensions::makeBorder(QWidget* view, const Color& color, qreal width) {
    if (Layer* layer = Layer::of(view))
        layer->setBorder(color, width);
}

void QKViewExtensions::makeShadow(QWidget* view, const Color& color, QSizeF offset, float opacity,
                                  qreal radius, bool shouldRasterize) {
    Q_UNUSED(shouldRasterize);
    if (Layer* layer = Layer::of(view)) {
        layer->setMasksToBounds(false);
        // The size's width becomes the x offset and its height the y offset, so QSizeF(0, 2)
        // becomes QPointF(0, 2).
        layer->setShadow(color, QPointF(offset.width(), offset.height()), opacity, radius);
    }
}

// Each preset's number is its blur radius. The offset grows more slowly than the radius: 1 for
// radius 2, up to 20 for radius 46.
void QKViewExtensions::makeShadow2(QWidget* view) {
    shadowPreset(view, 1, 2);
}

void QKViewExtensions::makeShadow4(QWidget* view) {
    shadowPreset(view, 2, 4);
}

void QKViewExtensions::makeShadow8(QWidget* view) {
    shadowPreset(view, 3, 8);
}

void QKViewExtensions::makeShadow16(QWidget* view) {
    shadowPreset(view, 7, 16);
}

void QKViewExtensions::makeShadow32(QWidget* view) {
    shadowPreset(view, 14, 32);
}

void QKViewExtensions::makeShadow46(QWidget* view) {
    shadowPreset(view, 20, 46);
}

// Same offset and radius as makeShadow4.
void QKViewExtensions::makeShadowBubbleCard(QWidget* view) {
    shadowPreset(view, 2, 4);
}

QKLayoutConstraint* QKViewExtensions::currentHeightConstraint(const QWidget* view) {
    return currentConstraint(view, QKLayoutConstraint::Attribute::height);
}

QKLayoutConstraint* QKViewExtensions::currentWidthConstraint(const QWidget* view) {
    return currentConstraint(view, QKLayoutConstraint::Attribute::width);
}
