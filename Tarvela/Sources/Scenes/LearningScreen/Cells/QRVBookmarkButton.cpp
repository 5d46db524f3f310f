/*
 * Draws the bookmark toggle itself instead of using an image. setSelected stores the state
 * together with its tint and asks for a repaint. paintEvent then draws the ribbon outline in that
 * tint, filling it only while the button is selected.
 */
#include "Scenes/LearningScreen/Cells/QRVBookmarkButton.h"

#include "Common/QRVColor.h"
#include "QKKit/Extensions/QKColorExtensions.h"

#include <QPainter>
#include <QPainterPath>

QRVBookmarkButton::QRVBookmarkButton(QWidget* parent) : platform::ui::Button(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(QStringLiteral("Lưu câu hỏi"));
    // Sets the initial grey tint, which m_tint would otherwise lack until the first toggle.
    setSelected(false);
}

QRVBookmarkButton::~QRVBookmarkButton() = default;

void QRVBookmarkButton::setSelected(bool selected) {
    m_selected = selected;
    m_tint = selected ? platform::ui::Color(QRVColor::appGreen()) : QKColorExtensions::qk_labelSecondary();
    update();
}

void QRVBookmarkButton::paintEvent(QPaintEvent*) {
    // A ribbon 14 x 18 points in the middle of the button.
    const QRectF box(QPointF(width() / 2.0 - 7, height() / 2.0 - 9), QSizeF(14, 18));
    QPainterPath ribbon;
    ribbon.moveTo(box.topLeft());
    ribbon.lineTo(box.topRight());
    ribbon.lineTo(box.bottomRight());
    // The notch: the bottom edge rises 5 points to the middle, cutting a V into the ribbon's foot.
    ribbon.lineTo(box.center().x(), box.bottom() - 5);
    ribbon.lineTo(box.bottomLeft());
    ribbon.closeSubpath();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Resolved at every paint, so the colour follows the widget's current look.
    const QColor color = m_tint.resolved(this);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(m_selected ? QBrush(color) : QBrush(Qt::NoBrush));
    p.drawPath(ribbon);
}
