/*
 * Shows one status box per key window, as a direct child widget that the static calls find or
 * create and then reuse. present records the state, text, blocking flag and progress, lays out the
 * indicator and label, and fades the box in. Success and failure start a timer that runs close;
 * while that timer is valid, dismiss does nothing. close fades the box out and hides it at the
 * end. A blocking box spans the window and paints the box at its centre, while a non-blocking one
 * is only as big as the box. Opacity is applied both in painting and to the label's text colour.
 */
#include "Platform/UI/ProgressOverlay.h"

#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PlainLabel.h"
#include "Platform/UI/Window.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

namespace {
constexpr int kBoxMinimum = 100;
constexpr int kTextWidth = 200;
constexpr int kPadding = 16;
// Opaque, so that no text of the screen behind shows through the box in either look.
const Color kBoxColor(QColor(255, 255, 255), QColor(44, 44, 46));
} // namespace

ProgressOverlay::ProgressOverlay(Window* window) : QWidget(window) {
    setObjectName(QStringLiteral("progressOverlay"));
    Window::markAsOverlay(this);
    // The window's resizes reach eventFilter, so the box stays centred.
    window->installEventFilter(this);
    m_indicator = new ActivityIndicator(ActivityIndicator::Size::Large, this);
    m_label = new PlainLabel(this);
    m_label->setObjectName(QStringLiteral("progressText"));
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setFont(Font::system(15, Font::Weight::Medium));
    // It starts hidden; current reports it only while it is visible.
    hide();
}

ProgressOverlay* ProgressOverlay::forKeyWindow() {
    Window* w = Window::keyWindow();
    if (!w)
        return nullptr;
    // Reusing the existing child means repeated show calls update one box instead of stacking
    // several.
    if (auto* existing = w->findChild<ProgressOverlay*>(QString(), Qt::FindDirectChildrenOnly))
        return existing;
    return new ProgressOverlay(w);
}

ProgressOverlay* ProgressOverlay::current() {
    Window* w = Window::keyWindow();
    auto* overlay = w ? w->findChild<ProgressOverlay*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    return overlay && overlay->isVisible() ? overlay : nullptr;
}

int ProgressOverlay::displayMilliseconds(const QString& text) {
    // Text of 20 characters gives 0.5 + 1.2 = 1.7 s, so 1700; 2 characters gives 0.62, raised to
    // 1500; 100 characters gives 6.5, capped at 5000.
    return int(std::clamp(0.5 + 0.06 * text.size(), 1.5, 5.0) * 1000);
}

void ProgressOverlay::show(const std::optional<QString>& text, bool allowsInteraction) {
    if (auto* o = forKeyWindow())
        o->present(State::Indicator, text, !allowsInteraction, 0);
}

void ProgressOverlay::showProgress(double fraction, const std::optional<QString>& text,
                                   bool allowsInteraction) {
    if (auto* o = forKeyWindow())
        o->present(State::Progress, text, !allowsInteraction, std::clamp(fraction, 0.0, 1.0));
}

void ProgressOverlay::showSuccess(const std::optional<QString>& text) {
    if (auto* o = forKeyWindow())
        o->present(State::Success, text, true, 1);
}

void ProgressOverlay::showError(const std::optional<QString>& text) {
    if (auto* o = forKeyWindow())
        o->present(State::Failure, text, true, 0);
}

void ProgressOverlay::dismiss() {
    Window* w = Window::keyWindow();
    auto* o = w ? w->findChild<ProgressOverlay*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!o || !o->isVisible())
        return;
    // A success or failure text closes by itself once it has been shown long enough.
    if (!o->m_visibleTime.isValid())
        o->close();
}

QString ProgressOverlay::text() const {
    // A hidden label reads as empty text, even if an earlier text is still set on it.
    return m_label->isVisibleTo(this) ? m_label->text() : QString();
}

void ProgressOverlay::present(State state, const std::optional<QString>& text, bool blocks, double progress) {
    // This is read before showing, so a box already on screen keeps its current opacity rather
    // than restarting from zero.
    const bool wasVisible = isVisible();
    m_state = state;
    m_blocks = blocks;
    m_progress = progress;
    m_label->setText(text.value_or(QString()));
    // A missing or empty text hides the label, and boxRect then shrinks the box to its minimum.
    m_label->setVisible(text && !text->isEmpty());
    if (state == State::Indicator)
        m_indicator->startAnimating();
    else
        m_indicator->stopAnimating();
    // Seconds are milliseconds over 1000, and each call restarts the timer; any other state clears
    // it, so an earlier success cannot close a new spinner.
    if (state == State::Success || state == State::Failure)
        m_visibleTime.start(displayMilliseconds(text.value_or(QString())) / 1000.0, false,
                            [this] { close(); });
    else
        m_visibleTime.invalidate();
    // Taps pass through a box that does not block.
    setAttribute(Qt::WA_TransparentForMouseEvents, !blocks);
    // Layout comes before showing, using the label's new visibility.
    place();
    QWidget::show();
    // Raising keeps the box above every other child of the window.
    raise();
    // A box still closing (a spinner dismissed just before a success text) comes back from where its fade is
    // rather than fading out under the new text.
    if (m_fade)
        m_fade->stop();
    // A hidden box starts fully clear; a visible one continues from its current opacity.
    setOpacity(wasVisible ? m_opacity : 0);
    // A box already fully opaque needs no fade.
    if (m_opacity < 1) {
        const qreal from = m_opacity;
        m_fade = Animation::run(this, Animation::kFadeMs / 2, true,
                                [this, from](qreal t) { setOpacity(from + (1 - from) * t); });
    }
}

void ProgressOverlay::close() {
    m_visibleTime.invalidate();
    m_indicator->stopAnimating();
    // Starting from the current opacity lets a box caught mid-fade-in fade out from there.
    const qreal from = m_opacity;
    if (m_fade)
        m_fade->stop();
    m_fade = Animation::run(
        this, Animation::kFadeMs / 2, true,
        [this, from](qreal t) { setOpacity(from * (1 - t)); },
        [this] {
            // The box hides only when the fade has reached nearly zero, or when animations are
            // off.
            if (m_opacity <= 0.001 || !Animation::enabled())
                hide();
        });
}

void ProgressOverlay::setOpacity(qreal opacity) {
    m_opacity = opacity;
    // The text fades with the box it stands in, not after it.
    QColor ink = Color::system(SystemColor::Label).resolved(this);
    // The text's own alpha is scaled, so a fully opaque label at box opacity 0.5 is drawn at alpha
    // 0.5.
    ink.setAlphaF(float(ink.alphaF() * opacity));
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, ink);
    m_label->setPalette(palette);
    update();
}

QRect ProgressOverlay::boxRect() const {
    // The text's height is measured at the full 200-point width.
    const QSize labelSize =
        m_label->isVisibleTo(this) ? QSize(kTextWidth, m_label->heightForWidth(kTextWidth)) : QSize(0, 0);
    // Short text sets the box's width from its advance plus 4; longer text is capped at 200.
    const int textWidth =
        m_label->isVisibleTo(this)
            ? std::min(kTextWidth, m_label->fontMetrics().horizontalAdvance(m_label->text()) + 4)
            : 0;
    const int w = std::max(kBoxMinimum, textWidth + 2 * kPadding);
    // With no text, the box is 100 by 100. A 200-wide text two lines (36) tall gives 232 by 69 +
    // 44 = 113.
    const int h =
        std::max(kBoxMinimum, 37 + 2 * kPadding + (labelSize.height() ? labelSize.height() + 8 : 0));
    QWidget* host = parentWidget();
    // The box is centred in the window, in the window's coordinates.
    return QRect((host->width() - w) / 2, (host->height() - h) / 2, w, h);
}

void ProgressOverlay::place() {
    QWidget* host = parentWidget();
    const QRect box = boxRect();
    // A blocking box covers the window; otherwise only the box itself is there.
    setGeometry(m_blocks ? host->rect() : box);
    // A blocking widget spans the window, so the box's offset carries over; a non-blocking widget
    // is the box itself, so its origin is 0.
    const QPoint origin = m_blocks ? box.topLeft() : QPoint();
    const QRect inner(origin, box.size());
    // The 37-point mark sits one padding below the box top; the label starts 45 below that (37 of
    // mark plus an 8 gap).
    m_indicator->setGeometry(inner.center().x() - 18, inner.top() + kPadding, 37, 37);
    if (m_label->isVisibleTo(this)) {
        const int textWidth = inner.width() - 2 * kPadding;
        m_label->setGeometry(inner.left() + kPadding, inner.top() + kPadding + 45, textWidth,
                             m_label->heightForWidth(textWidth));
    }
}

void ProgressOverlay::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    // A non-blocking widget is the box itself, so it fills its whole rect.
    const QRect box = m_blocks ? boxRect() : rect();
    p.setPen(Qt::NoPen);
    if (m_blocks) {
        // A soft shadow, so that the light box keeps its edge over a light screen.
        p.setBrush(QColor(0, 0, 0, 7));
        // Eight rounded layers at alpha 7, each larger than the last and shifted 2 down, build up
        // to a shadow that is darkest near the box.
        for (int spread = 8; spread >= 1; --spread)
            p.drawRoundedRect(QRectF(box).adjusted(-spread, -spread + 2, spread, spread + 2), 14 + spread,
                              14 + spread);
    }
    p.setBrush(kBoxColor.resolved(this));
    p.drawRoundedRect(box, 14, 14);
    // The mark uses the same 37-point square the indicator occupies; in the Indicator state the
    // ActivityIndicator draws there and nothing is painted here.
    const QRectF mark(box.center().x() - 18.5, box.top() + kPadding, 37, 37);
    const QColor ink = Color::system(SystemColor::Label).resolved(this);
    QPen pen(ink, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (m_state) {
    case State::Indicator:
        break;
    case State::Progress: {
        pen.setColor(Color::system(SystemColor::SystemFill).resolved(this));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(mark.adjusted(3, 3, -3, -3));
        pen.setColor(ink);
        p.setPen(pen);
        // Angles are in sixteenths of a degree: the arc starts at 12 o'clock and a negative span
        // runs clockwise, so progress 0.25 covers a quarter turn.
        p.drawArc(mark.adjusted(3, 3, -3, -3), 90 * 16, -int(m_progress * 360 * 16));
        break;
    }
    case State::Success: {
        p.setPen(pen);
        QPainterPath check;
        check.moveTo(mark.left() + 6, mark.center().y());
        check.lineTo(mark.left() + 15, mark.bottom() - 8);
        check.lineTo(mark.right() - 5, mark.top() + 8);
        p.setBrush(Qt::NoBrush);
        p.drawPath(check);
        break;
    }
    case State::Failure:
        p.setPen(pen);
        p.drawLine(mark.topLeft() + QPointF(8, 8), mark.bottomRight() - QPointF(8, 8));
        p.drawLine(mark.topRight() + QPointF(-8, 8), mark.bottomLeft() + QPointF(8, -8));
        break;
    }
}

void ProgressOverlay::mousePressEvent(QMouseEvent* event) {
    // Accepting presses and releases swallows taps under a blocking box; a non-blocking one never
    // receives them, because it is transparent for mouse events.
    event->accept();
}

void ProgressOverlay::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    // A hidden box skips layout, because present places it again before showing.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        place();
    return false;
}

} // namespace platform::ui
