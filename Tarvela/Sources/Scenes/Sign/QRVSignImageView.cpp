/*
 * Draws one pixmap scaled to fit the widget with its proportions kept and centred, and gives
 * layouts a height for any width. Sizes are in device-independent points: the pixmap's pixel size
 * divided by its device pixel ratio.
 */
#include "Scenes/Sign/QRVSignImageView.h"

#include <QPainter>

#include <cmath>

QRVSignImageView::QRVSignImageView(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void QRVSignImageView::setImage(const QPixmap& image) {
    m_image = image;
    // Layouts ask again for the size hint and the height for a width once the picture changes.
    updateGeometry();
    update();
}

QSizeF QRVSignImageView::imageSizeInPoints() const {
    return m_image.isNull() ? QSizeF() : QSizeF(m_image.size()) / m_image.devicePixelRatio();
}

int QRVSignImageView::heightForWidth(int width) const {
    const QSizeF size = imageSizeInPoints();
    if (size.isEmpty())
        return 0;
    // Example: a 300×200-point picture at width 150 asks for ceil(150·200/300) = 100.
    return int(std::ceil(width * size.height() / size.width()));
}

QSize QRVSignImageView::sizeHint() const {
    return imageSizeInPoints().toSize();
}

void QRVSignImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull())
        return;
    const QSizeF fitted = imageSizeInPoints().scaled(QSizeF(size()), Qt::KeepAspectRatio);
    QRectF target(QPointF(), fitted);
    target.moveCenter(QRectF(rect()).center());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, m_image, QRectF(m_image.rect()));
}
