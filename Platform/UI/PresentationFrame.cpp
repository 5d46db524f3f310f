/*
 * Lays a presented view over the whole window and moves it with a progress value from 0 to 1. The
 * frame reparents the content and places it from the style, the progress and any drag offset.
 * OverFullScreen keeps the content in place and fades the whole frame with an opacity effect. Any
 * other style slides the content up from the frame's bottom as progress grows. PageSheet also sits
 * below the top safe inset, paints a dim that deepens with progress and rounds its top corners. A
 * vertical pan on a PageSheet moves it down, and on release it either calls dragDismiss or
 * animates back.
 */
#include "Platform/UI/PresentationFrame.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/Window.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QPainterPath>

namespace platform::ui {

namespace {
constexpr int kSheetGap = 10; // the sheet's top below the safe area
constexpr int kSheetRadius = 10;
// A drag past this many points may dismiss; so may a downward speed over 800 points per second.
constexpr qreal kDismissDistance = 120;
} // namespace

PresentationFrame::PresentationFrame(QWidget* window, ModalPresentationStyle style, QWidget* content)
    : QWidget(window), m_style(style), m_content(content) {
    setObjectName(QStringLiteral("presentationFrame"));
    // Outside the sheet's dim, the frame paints nothing, so the presenting screen stays visible
    // through it.
    setAttribute(Qt::WA_NoSystemBackground);
    content->setParent(this);
    // Only a page sheet gets a pan recognizer, so onPan and the drag offset apply only to that
    // style.
    if (style == ModalPresentationStyle::PageSheet) {
        m_pan = new PanGestureRecognizer(content, PanGestureRecognizer::Axis::Vertical);
        connect(m_pan, &GestureRecognizer::stateChanged, this, &PresentationFrame::onPan);
    }
    setGeometry(window->rect());
    content->show();
    place();
}

void PresentationFrame::setProgress(qreal progress) {
    m_progress = progress;
    if (m_style == ModalPresentationStyle::OverFullScreen) {
        // The fade is drawn both ways; in place, the effect goes, as it costs a repaint of the whole frame on
        // every change.
        if (progress < 1.0) {
            if (!m_fade) {
                m_fade = new QGraphicsOpacityEffect(this);
                setGraphicsEffect(m_fade);
            }
            // Negative progress values are clamped to full transparency.
            m_fade->setOpacity(std::max<qreal>(0, progress));
        } else if (m_fade) {
            setGraphicsEffect(nullptr);
            m_fade = nullptr;
        }
    }
    place();
    update();
}

QRect PresentationFrame::contentRect() const {
    if (m_style != ModalPresentationStyle::PageSheet)
        return rect();
    // With a top safe inset of 47, the sheet starts at y 57 and is 57 shorter than the frame.
    int top = kSheetGap;
    if (auto* w = qobject_cast<Window*>(parentWidget()))
        top += int(w->safeAreaInsets().top());
    return QRect(0, top, width(), height() - top);
}

void PresentationFrame::place() {
    if (!m_content)
        return;
    QRect r = contentRect();
    if (m_style != ModalPresentationStyle::OverFullScreen)
        r.translate(0, int((1.0 - m_progress) * (height() - r.top()) + m_dragOffset));
    m_content->setGeometry(r);
    if (m_style == ModalPresentationStyle::PageSheet) {
        QPainterPath path;
        // The mask is one radius taller than the sheet, so its lower corners fall outside the
        // sheet and only the top corners are clipped.
        path.addRoundedRect(QRectF(0, 0, r.width(), r.height() + kSheetRadius), kSheetRadius, kSheetRadius);
        m_content->setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
}

void PresentationFrame::resizeEvent(QResizeEvent*) {
    place();
}

void PresentationFrame::paintEvent(QPaintEvent*) {
    if (m_style != ModalPresentationStyle::PageSheet)
        return;
    QPainter p(this);
    // The dim's alpha follows progress, from clear at 0 to 100 when the sheet is in place.
    p.fillRect(rect(), QColor(0, 0, 0, int(100 * m_progress)));
}

void PresentationFrame::onPan() {
    using S = GestureRecognizer::State;
    const S state = m_pan->state();
    if (state == S::Began || state == S::Changed) {
        // Upward drags count as zero, so the sheet never rises above its resting place.
        const qreal dy = std::max<qreal>(0, m_pan->translation().y());
        // A sheet that may not be dragged away follows the pointer only a little.
        m_dragOffset = dragMayDismiss && !dragMayDismiss() ? dy * 0.15 : dy;
        place();
    } else if (state == S::Ended || state == S::Cancelled) {
        // A cancelled pan never dismisses; an ended one also needs the distance or the speed, and
        // the permission when dragMayDismiss is set.
        const bool dismiss = state == S::Ended &&
                             (m_dragOffset > kDismissDistance || m_pan->velocity().y() > 800) &&
                             (!dragMayDismiss || dragMayDismiss());
        // Without a dragDismiss handler, even a qualifying drag springs back.
        if (dismiss && dragDismiss) {
            dragDismiss();
            return;
        }
        const qreal from = m_dragOffset;
        // The sheet eases from wherever the drag left it back to an offset of zero.
        Animation::run(this, Animation::kFadeMs, true, [this, from](qreal t) {
            m_dragOffset = from * (1 - t);
            place();
        });
    }
}

} // namespace platform::ui
