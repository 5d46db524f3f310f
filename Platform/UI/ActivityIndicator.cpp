/*
 * Draws a wheel of twelve spokes, each turned 30 degrees from the last. Every 80 ms timer tick
 * moves the darkest spoke one place. The timer's activity is the animating state, and whether the
 * widget is visible follows that state and hidesWhenStopped.
 */
#include "Platform/UI/ActivityIndicator.h"

#include <QPainter>

namespace platform::ui {

ActivityIndicator::ActivityIndicator(Size size, QWidget* parent) : QWidget(parent), m_size(size) {
    setObjectName(QStringLiteral("activityIndicator"));
    // Clicks pass through to the widgets underneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setInterval(80);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The step cycles through 0 to 11, one value per spoke.
        m_step = (m_step + 1) % 12;
        update();
    });
    // The timer has not started, so with the default setting the indicator begins hidden.
    setVisible(!m_hidesWhenStopped);
}

void ActivityIndicator::startAnimating() {
    m_timer.start();
    show();
}

void ActivityIndicator::stopAnimating() {
    m_timer.stop();
    if (m_hidesWhenStopped)
        hide();
}

void ActivityIndicator::setHidesWhenStopped(bool hides) {
    m_hidesWhenStopped = hides;
    // While animating, the widget stays visible; the new setting takes effect on the next stop.
    if (!isAnimating())
        setVisible(!hides);
}

void ActivityIndicator::setColor(const Color& color) {
    m_color = color;
    update();
}

QSize ActivityIndicator::sizeHint() const {
    return m_size == Size::Large ? QSize(37, 37) : QSize(20, 20);
}

void ActivityIndicator::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // In a 20-pixel widget, spokes run from 4.4 to 9.6 from the centre with a pen of max(1.5,
    // 1.8), which is 1.8.
    const qreal side = std::min(width(), height());
    p.translate(width() / 2.0, height() / 2.0);
    const QColor base = m_color.resolved(this);
    const qreal inner = side * 0.22;
    const qreal outer = side * 0.48;
    QPen pen(base, std::max(1.5, side * 0.09), Qt::SolidLine, Qt::RoundCap);
    for (int i = 0; i < 12; ++i) {
        QColor c = base;
        // The spoke at the current step is the darkest; the ones behind it fade.
        const int age = (m_step - i + 12) % 12;
        // Age 0 keeps the full alpha and age 11 keeps 2/13 of it, so no spoke is ever fully
        // transparent.
        c.setAlphaF(base.alphaF() * (1.0 - age / 13.0));
        pen.setColor(c);
        p.setPen(pen);
        p.save();
        p.rotate(i * 30.0);
        p.drawLine(QPointF(0, -inner), QPointF(0, -outer));
        p.restore();
    }
}

} // namespace platform::ui
