/*
 * Supports only single-item width and height constraints, made real as fixed widget sizes; a
 * constraint with a second item is stored, but apply and release do nothing for it. Each
 * constraint is a QObject child of its owner, so constraints finds it among that owner's direct
 * children and it is deleted with the owner. Activating fixes the size; deactivating resets the
 * minimum and maximum to the unbounded range.
 */
#include "QKKit/Extensions/QKLayoutConstraint.h"

#include <cmath>

QKLayoutConstraint::QKLayoutConstraint(QWidget* owner, QWidget* firstItem, Attribute firstAttribute,
                                       QWidget* secondItem, Attribute secondAttribute, qreal constant)
    : QObject(owner), m_firstItem(firstItem), m_firstAttribute(firstAttribute), m_secondItem(secondItem),
      m_secondAttribute(secondAttribute), m_constant(constant) {}

QKLayoutConstraint* QKLayoutConstraint::make(QWidget* owner, QWidget* firstItem, Attribute firstAttribute,
                                             QWidget* secondItem, Attribute secondAttribute, qreal constant,
                                             bool active) {
    // No owner means no constraint is created at all.
    if (!owner)
        return nullptr;
    auto* constraint =
        new QKLayoutConstraint(owner, firstItem, firstAttribute, secondItem, secondAttribute, constant);
    constraint->setActive(active);
    return constraint;
}

QKLayoutConstraint* QKLayoutConstraint::height(QWidget* view, qreal constant, bool active) {
    // The view is both the owner and the constrained item.
    return make(view, view, Attribute::height, nullptr, Attribute::notAnAttribute, constant, active);
}

QKLayoutConstraint* QKLayoutConstraint::width(QWidget* view, qreal constant, bool active) {
    return make(view, view, Attribute::width, nullptr, Attribute::notAnAttribute, constant, active);
}

QList<QKLayoutConstraint*> QKLayoutConstraint::constraints(const QWidget* view) {
    if (!view)
        return {};
    // Direct children only, so constraints owned by descendants of the view are not returned.
    return view->findChildren<QKLayoutConstraint*>(Qt::FindDirectChildrenOnly);
}

void QKLayoutConstraint::setConstant(qreal constant) {
    m_constant = constant;
    // An inactive constraint only stores the constant; it takes effect at activation.
    if (m_active)
        apply();
}

void QKLayoutConstraint::setActive(bool active) {
    // Setting the same state again does nothing, so activating twice does not apply twice.
    if (m_active == active)
        return;
    m_active = active;
    if (active)
        apply();
    else
        release();
}

void QKLayoutConstraint::apply() {
    if (!m_firstItem || m_secondItem)
        return;
    // Negative constants clamp to 0 and fractions round up: 12.2 gives 13, and -5 gives 0.
    const int points = int(std::ceil(std::max<qreal>(0, m_constant)));
    if (m_firstAttribute == Attribute::height)
        m_firstItem->setFixedHeight(points);
    else if (m_firstAttribute == Attribute::width)
        m_firstItem->setFixedWidth(points);
}

void QKLayoutConstraint::release() {
    if (!m_firstItem || m_secondItem)
        return;
    // Resetting to 0 and QWIDGETSIZE_MAX undoes the fixed size; any other attribute is left alone.
    if (m_firstAttribute == Attribute::height) {
        m_firstItem->setMinimumHeight(0);
        m_firstItem->setMaximumHeight(QWIDGETSIZE_MAX);
    } else if (m_firstAttribute == Attribute::width) {
        m_firstItem->setMinimumWidth(0);
        m_firstItem->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}
