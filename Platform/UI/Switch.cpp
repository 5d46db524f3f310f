/*
 * Paints a checkable button as a pill-shaped track with a white round knob at the end that matches
 * its state. QAbstractButton does the toggling, and its clicked signal is turned into
 * valueChanged.
 */
#include "Platform/UI/Switch.h"

#include <QPainter>

namespace platform::ui {

Switch::Switch(QWidget* parent) : QAbstractButton(parent) {
    setCheckable(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    // clicked comes from the person only, never from setChecked.
    connect(this, &QAbstractButton::clicked, this, [this](bool on) { emit valueChanged(on); });
}

void Switch::setOnTintColor(const Color& color) {
    m_onTint = color;
    update();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // The half-point inset keeps the antialiased edge inside the widget.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal r = track.height() / 2;
    p.setBrush(isOn() ? m_onTint.resolved(this) : Color::system(SystemColor::SystemFill).resolved(this));
    p.drawRoundedRect(track, r, r);
    // The knob sits 2 points inside the track: at the 31-point size hint the track is 30 high and
    // the knob 26 across.
    const qreal d = track.height() - 4;
    // On puts the knob at the right end, off at the left.
    const qreal x = isOn() ? track.right() - 2 - d : track.left() + 2;
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

} // namespace platform::ui
