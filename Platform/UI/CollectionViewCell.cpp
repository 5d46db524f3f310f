/*
 * A widget whose content view always fills it, with a translucent overlay drawn while highlighted.
 * The overlay's colour depends on the look resolved for the cell where it stands.
 */
#include "Platform/UI/CollectionViewCell.h"

#include "Platform/UI/CollectionView.h"
#include "Platform/UI/Color.h"

#include <QPainter>

namespace platform::ui {

CollectionViewCell::CollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier) {
    // The content view is a child, so it is deleted with the cell and painted over the cell's own
    // paint.
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

void CollectionViewCell::setHighlighted(bool highlighted) {
    // Repeated calls with the same value cause no repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

void CollectionViewCell::resizeEvent(QResizeEvent*) {
    m_contentView->setGeometry(rect());
}

void CollectionViewCell::paintEvent(QPaintEvent*) {
    if (!m_highlighted)
        return;
    QPainter p(this);
    p.fillRect(rect(), Color(QColor(0, 0, 0, 28), QColor(255, 255, 255, 40)).resolved(this));
}

} // namespace platform::ui
