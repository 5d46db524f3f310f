/*
 * A child widget that fills its host window with one colour and absorbs the mouse presses and
 * releases that reach it. hostWindow chooses the host. The constructor makes the overlay a child
 * of that host, sizes it to the host's rect and installs an event filter on the host, so the
 * host's later resizes keep the overlay covering it. dismiss hides the overlay at once and leaves
 * its deletion to the event loop.
 */
#include "Platform/Cloud/ServiceOverlay.h"

#include "Platform/UI/Window.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

namespace platform::cloud {

QWidget* ServiceOverlay::hostWindow(QWidget* from) {
    // The caller's own window counts only while it is shown, so a hidden window is never chosen
    // over a visible one.
    if (from && from->window()->isVisible())
        return from->window();
    if (auto* key = platform::ui::Window::keyWindow(); key && key->isVisible())
        return key;
    if (QWidget* active = QApplication::activeWindow())
        return active;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible() && widget->isWindow())
            return widget;
    return nullptr;
}

ServiceOverlay::ServiceOverlay(QWidget* host, QColor background) : QWidget(host), m_background(background) {
    platform::ui::Window::markAsOverlay(this);
    // Mouse events the overlay receives do not pass on to the host or to the screens underneath.
    setAttribute(Qt::WA_NoMousePropagation);
    // With a null host there is no filter and no initial geometry, so nothing keeps such an
    // overlay sized.
    if (host) {
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
    raise();
}

void ServiceOverlay::dismiss() {
    hide();
    deleteLater();
}

bool ServiceOverlay::eventFilter(QObject* watched, QEvent* event) {
    // Only the host's own resizes are followed, and each one copies the host's full rect again.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The base filter does not stop the event, so the host still handles its own resize.
    return QWidget::eventFilter(watched, event);
}

void ServiceOverlay::paintEvent(QPaintEvent*) {
    QPainter(this).fillRect(rect(), m_background);
}

// Taps outside the service's own controls stop here instead of reaching the app below.
void ServiceOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

// The release is accepted as well, so the second half of a tap the overlay absorbed does not leak
// through.
void ServiceOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

} // namespace platform::cloud
