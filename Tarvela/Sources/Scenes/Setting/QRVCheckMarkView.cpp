/*
 * Draws a check mark as a three-point path stroked with round caps and joins, scaled to the
 * widget's smaller side.
 */
#include "Scenes/Setting/QRVCheckMarkView.h"

#include "Common/QRVColor.h"

#include <QPainter>
#include <QPainterPath>

QRVCheckMarkView::QRVCheckMarkView(QWidget* parent) : QWidget(parent) {
    setFixedSize(sizeHint());
    // Clicks pass through to the row beneath, so tapping the mark still selects its row.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QRVCheckMarkView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Every coordinate and the pen width scale with side. At the 24-point sizeHint, the points are
    // (4.32, 12.48), (9.84, 17.76) and (20.16, 6.72), and the pen is 2.64 wide.
    const qreal side = qMin(width(), height());
    QPainterPath path;
    path.moveTo(side * 0.18, side * 0.52);
    path.lineTo(side * 0.41, side * 0.74);
    path.lineTo(side * 0.84, side * 0.28);
    painter.setPen(
        QPen(QRVColor::appBlue().resolved(this), side * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
}
