/*
 * Paints one pixmap, set directly or by icon name, scaled to fit and centred, and tints it only
 * when a valid tint is set. Each setter stores its value and requests a repaint. setImage forgets
 * the icon name, so imageName reports only icons that were set by name.
 */
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include "Platform/UI/Image.h"
#include "Scenes/LearningScreen/Cells/QRVLearningIcon.h"

#include <QPainter>

QRVLearningImageView::QRVLearningImageView(QWidget* parent) : QWidget(parent) {
    // Clicks pass through to whatever lies beneath the view.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRVLearningImageView::~QRVLearningImageView() = default;

void QRVLearningImageView::setImage(const QPixmap& image) {
    m_image = image;
    m_imageName.clear();
    update();
}

void QRVLearningImageView::setImageNamed(const QString& name) {
    m_image = QRVLearningIcon::named(name);
    m_imageName = name;
    update();
}

void QRVLearningImageView::setTintColor(const std::optional<platform::ui::Color>& color) {
    m_tint = color;
    update();
}

void QRVLearningImageView::paintEvent(QPaintEvent*) {
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    // Device-independent size, so a 3x icon is fitted by its point size rather than its pixel
    // size.
    const QSizeF source = m_image.deviceIndependentSize();
    if (source.isEmpty())
        return;
    // Example: a 22 x 22 icon in a 40 x 30 view is fitted to 30 x 30 and starts 5 points from the
    // left.
    const QSizeF fitted = source.scaled(size(), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QPixmap shown =
        m_tint && m_tint->isValid() ? platform::ui::Image::tinted(m_image, m_tint->resolved(this)) : m_image;
    // The source rectangle is in the shown pixmap's device pixels, so the whole image is drawn
    // into the target.
    p.drawPixmap(target, shown, QRectF(QPointF(0, 0), QSizeF(shown.size())));
}
