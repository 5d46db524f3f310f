/*
 * Gives the kit's gradient view a way to change the height rule a subclass set on itself, so the
 * drawn bars can add the device's safe-area inset to their height.
 */
#include "CustomUI/View/QRVGradientBackgroundView.h"

#include "QKKit/Extensions/QKLayoutConstraint.h"

QRVGradientBackgroundView::QRVGradientBackgroundView(QWidget* parent) : QKGradientView(parent) {}

QRVGradientBackgroundView::~QRVGradientBackgroundView() = default;

void QRVGradientBackgroundView::setOwnHeightConstant(qreal constant) {
    for (QKLayoutConstraint* constraint : QKLayoutConstraint::constraints(this)) {
        // Matches on both the first item and the height attribute, so a height rule that another
        // view puts on this one is not changed; only the first match is.
        if (constraint->firstItem() == this &&
            constraint->firstAttribute() == QKLayoutConstraint::Attribute::height) {
            constraint->setConstant(constant);
            return;
        }
    }
}
