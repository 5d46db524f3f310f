/*
 * Draws a separator-coloured line one device pixel thick, with its height rule set from the screen
 * scale.
 */
#include "CustomUI/View/QRVLineView.h"

#include "Platform/UI/Color.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"

namespace {

qreal hairlineThickness() {
    static const qreal scale = QKDeviceExtensions::screenScale();
    // Computed once, on the first call, from the scale at that time: a scale of 2 gives 0.5
    // points, 3 gives about 0.333; a scale of zero or less falls back to 1 point.
    static const qreal thickness = scale > 0 ? 1.0 / scale : 1.0;
    return thickness;
}

} // namespace

QRVLineView::QRVLineView(QWidget* parent) : QWidget(parent) {
    platform::ui::setBackgroundColor(this, QKColorExtensions::qk_separator());
    // This 1-point rule exists so that awakeFromNib() below has a height rule to turn into a
    // hairline.
    QKLayoutConstraint::height(this, 1);
    awakeFromNib();
}

QRVLineView::~QRVLineView() = default;

void QRVLineView::awakeFromNib() {
    for (QKLayoutConstraint* constraint : QKLayoutConstraint::constraints(this)) {
        // Matches on the attribute alone, whatever the first item is.
        if (constraint->firstAttribute() == QKLayoutConstraint::Attribute::height)
            constraint->setConstant(hairlineThickness());
    }
}
