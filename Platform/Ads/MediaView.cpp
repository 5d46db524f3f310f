/*
 * Keeps a copy of an ad's media content and paints its main picture, asking for a repaint whenever
 * new content is set.
 */
#include "Platform/Ads/MediaView.h"

#include <QPainter>

namespace platform::ads {

MediaView::MediaView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("adMediaView"));
}

void MediaView::setMediaContent(const MediaContent& content) {
    m_content = content;
    update();
}

void MediaView::paintEvent(QPaintEvent*) {
    if (m_content.mainImage.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // A 400×200 picture in a 300×300 view scales to 300×150 and is centred, so its top sits at y
    // 75.
    const QSize fitted = m_content.mainImage.size().scaled(size(), Qt::KeepAspectRatio);
    QRect target(QPoint(), fitted);
    target.moveCenter(rect().center());
    painter.drawPixmap(target, m_content.mainImage);
}

} // namespace platform::ads
