/*
 * Makes each toast a child of the key window, showing a title and an optional subtitle on a
 * rounded, opaque card. show() removes any live toast and then animates the new one from above the
 * window to just under the safe area. When that animation ends, stay() starts the display timer,
 * whose expiry calls close(). close() animates from the current progress back up, then hides and
 * deletes the widget. A vertical pan moves the card up with the finger: released more than 20
 * points up it closes, otherwise it snaps back and the display time starts again.
 */
#include "Platform/UI/Toast.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/Window.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
constexpr int kMargin = 12;
// Opaque: a screen's large title under it would show through even a little transparency.
const Color kToastColor(QColor(255, 255, 255), QColor(44, 44, 46));
} // namespace

Toast::Toast(QWidget* window, const Configuration& configuration)
    : QWidget(window), m_configuration(configuration) {
    setObjectName(QStringLiteral("toast"));
    Window::markAsOverlay(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(2);
    m_title = new PlainLabel(this);
    m_title->setObjectName(QStringLiteral("toastTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(Font::system(15, Font::Weight::Semibold));
    setTextColor(m_title, Color::system(SystemColor::Label));
    m_subtitle = new PlainLabel(this);
    m_subtitle->setObjectName(QStringLiteral("toastSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(Font::system(13));
    setTextColor(m_subtitle, Color::system(SystemColor::SecondaryLabel));
    layout->addWidget(m_title);
    layout->addWidget(m_subtitle);
    if (configuration.closesOnPan) {
        m_pan = new PanGestureRecognizer(this, PanGestureRecognizer::Axis::Vertical);
        connect(m_pan, &GestureRecognizer::stateChanged, this, &Toast::onPan);
    }
}

Toast* Toast::current() {
    Window* w = Window::keyWindow();
    if (!w)
        return nullptr;
    // Direct children only, and a closing toast is skipped because it remains a child until its
    // deferred delete.
    for (Toast* t : w->findChildren<Toast*>(QString(), Qt::FindDirectChildrenOnly))
        if (!t->m_closing)
            return t;
    return nullptr;
}

Toast* Toast::show(const QString& title, const std::optional<QString>& subtitle,
                   const Configuration& configuration) {
    Window* w = Window::keyWindow();
    if (!w)
        return nullptr;
    // The old toast goes at once, without its exit animation. Setting m_closing first makes
    // current(), close() and its pending end callback treat it as gone.
    if (Toast* old = current()) {
        old->m_closing = true;
        old->hide();
        old->deleteLater();
        emit old->closed();
    }
    auto* toast = new Toast(w, configuration);
    toast->m_title->setText(title);
    toast->m_subtitle->setText(subtitle.value_or(QString()));
    // An empty subtitle hides the label just as a missing one does, so no blank line is left.
    toast->m_subtitle->setVisible(subtitle && !subtitle->isEmpty());
    // Placed at progress 0, fully above the window, before it is shown.
    toast->place(0);
    toast->QWidget::show();
    toast->raise();
    // The end callback goes through a guarded pointer and skips stay() when the toast is already
    // closing, for example after an early drag.
    QPointer<Toast> guard(toast);
    Animation::run(
        toast, configuration.animationMilliseconds, true, [toast](qreal t) { toast->place(t); },
        [guard] {
            if (guard && guard->m_configuration.hidesAutomatically && !guard->m_closing)
                guard->stay();
        });
    return toast;
}

void Toast::stay() {
    // The display time is kept in milliseconds, so 2000 becomes 2.0 seconds for the Timer.
    m_stay.start(m_configuration.displayMilliseconds / 1000.0, false, [this] { close(); });
}

QString Toast::title() const {
    return m_title->text();
}

QString Toast::subtitle() const {
    return m_subtitle->text();
}

void Toast::close() {
    if (m_closing)
        return;
    m_closing = true;
    m_stay.invalidate();
    // Starts from the current progress, so a toast closed while still entering at 0.4 slides up
    // from there to 0.
    const qreal from = m_progress;
    Animation::run(
        this, m_configuration.animationMilliseconds, true, [this, from](qreal t) { place(from * (1 - t)); },
        [this] {
            hide();
            emit closed();
            deleteLater();
        });
}

void Toast::place(qreal progress) {
    m_progress = progress;
    auto* w = qobject_cast<Window*>(parentWidget());
    const int top = w ? int(w->safeAreaInsets().top()) : 0;
    const int width = parentWidget()->width() - 2 * kMargin;
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    const int shownY = top + 4;
    const int hiddenY = -height;
    // Only upward drags count, because min(0, m_drag) keeps a downward pull from lowering the
    // card. For example, shownY 24, hiddenY -60 and progress 0.5 give y = -18.
    setGeometry(kMargin, int(hiddenY + (shownY - hiddenY) * progress + std::min<qreal>(0, m_drag)), width,
                height);
}

void Toast::onPan() {
    using S = GestureRecognizer::State;
    switch (m_pan->state()) {
    case S::Began:
        // Stops the display timer so the toast cannot close under the finger; it is restarted on
        // release if the toast stays.
        m_stay.invalidate();
        [[fallthrough]];
    case S::Changed:
        m_drag = m_pan->translation().y();
        place(m_progress);
        break;
    case S::Ended:
    case S::Cancelled:
        // A drag of more than 20 points upward closes the toast. A smaller drag, or a downward
        // one, snaps the card back.
        if (m_drag < -20) {
            close();
        } else {
            m_drag = 0;
            place(m_progress);
            if (m_configuration.hidesAutomatically)
                stay();
        }
        break;
    default:
        break;
    }
}

void Toast::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Color::system(SystemColor::Separator).resolved(this), 0.5));
    p.setBrush(kToastColor.resolved(this));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace platform::ui
