#include "Platform/UI/ScrollView.h"

#include "Platform/UI/Animation.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PanGestureRecognizer.h"

#include <QScrollBar>
#include <QWheelEvent>

namespace platform::ui {

namespace {
constexpr int kWheelIdleMs = 150;
constexpr qreal kGlideSeconds = 0.35; // how far a fling carries, as seconds of its speed
constexpr qreal kFlingSpeed = 300;    // points per second below which a release just stops

// The navigation controller whose content holds the widget, for hiding its bar on swipe.
NavigationController* navigationOf(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (auto* nav = qobject_cast<NavigationController*>(w->property("_ui_navigation").value<QObject*>()))
            return nav;
    return nullptr;
}
} // namespace

ScrollView::ScrollView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    m_pan = new PanGestureRecognizer(viewport());
    m_pan->setObjectName(QStringLiteral("scrollPan"));
    connect(m_pan, &GestureRecognizer::stateChanged, this, &ScrollView::onPan);
    m_wheelIdle.setSingleShot(true);
    m_wheelIdle.setInterval(kWheelIdleMs);
    connect(&m_wheelIdle, &QTimer::timeout, this, &ScrollView::settle);
    updateRanges();
}

QPointF ScrollView::contentOffset() const {
    return QPointF(horizontalScrollBar()->value() - m_inset.left(),
                   verticalScrollBar()->value() - m_inset.top());
}

QPointF ScrollView::minimumContentOffset() const {
    return QPointF(-m_inset.left(), -m_inset.top());
}

QPointF ScrollView::maximumContentOffset() const {
    return QPointF(horizontalScrollBar()->maximum() - m_inset.left(),
                   verticalScrollBar()->maximum() - m_inset.top());
}

void ScrollView::setContentOffset(QPointF offset, bool animated) {
    if (m_glide)
        m_glide->stop();
    if (!animated) {
        moveContentTo(offset);
        return;
    }
    glideTo(offset, Animation::kTransitionMs, false);
}

void ScrollView::moveContentTo(QPointF offset) {
    horizontalScrollBar()->setValue(qRound(offset.x() + m_inset.left()));
    verticalScrollBar()->setValue(qRound(offset.y() + m_inset.top()));
}

void ScrollView::setContentInset(const QMarginsF& inset) {
    const QPointF offset = contentOffset();
    const bool atStart = offset == minimumContentOffset();
    m_inset = inset;
    updateRanges();
    // A list at its start stays at its start; otherwise the content keeps its place.
    setContentOffset(atStart ? minimumContentOffset() : offset);
    layoutContent();
}

void ScrollView::setScrollEnabled(bool enabled) {
    m_scrollEnabled = enabled;
    m_pan->setEnabled(enabled);
}

QRectF ScrollView::visibleContentRect() const {
    return QRectF(contentOffset(), QSizeF(viewport()->size()));
}

void ScrollView::setContentSize(const QSizeF& size) {
    if (m_contentSize == size)
        return;
    m_contentSize = size;
    updateRanges();
}

void ScrollView::updateRanges() {
    const QSize vp = viewport()->size();
    const int maxX = qMax(0, qRound(m_inset.left() + m_contentSize.width() + m_inset.right()) - vp.width());
    const int maxY = qMax(0, qRound(m_inset.top() + m_contentSize.height() + m_inset.bottom()) - vp.height());
    horizontalScrollBar()->setRange(0, maxX);
    verticalScrollBar()->setRange(0, maxY);
    horizontalScrollBar()->setPageStep(vp.width());
    verticalScrollBar()->setPageStep(vp.height());
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    m_pan->setAllowedDirections(maxX > 0, maxY > 0);
}

void ScrollView::scrollContentsBy(int, int) {
    // Any scroll but a resize's own pull-back ends the wait to go back to the earlier place.
    if (!m_resizing)
        m_offsetBeforeGrowth.reset();
    if (!m_inLayout) {
        m_inLayout = true;
        layoutContent();
        m_inLayout = false;
    }
    m_indicators.flash();
    emit didScroll();
}

void ScrollView::resizeEvent(QResizeEvent* event) {
    // A view that grows for a while (a tab bar hidden while another screen is on top) pulls content scrolled
    // to its end back to fit; once it is as small again, the content goes back to where the person left it,
    // unless it was scrolled in between.
    const QPointF before = m_offsetBeforeGrowth.value_or(contentOffset());
    m_resizing = true;
    QAbstractScrollArea::resizeEvent(event);
    updateRanges();
    const QPointF fitted(qMin(before.x(), maximumContentOffset().x()),
                         qMin(before.y(), maximumContentOffset().y()));
    if (fitted != contentOffset())
        moveContentTo(fitted);
    if (fitted != before)
        m_offsetBeforeGrowth = before;
    else
        m_offsetBeforeGrowth.reset();
    m_resizing = false;
    m_inLayout = true;
    layoutContent();
    m_inLayout = false;
}

void ScrollView::wheelEvent(QWheelEvent* event) {
    if (!m_scrollEnabled) {
        event->ignore();
        return;
    }
    if (m_glide)
        m_glide->stop();
    QAbstractScrollArea::wheelEvent(event);
    m_wheelIdle.start();
}

bool ScrollView::viewportEvent(QEvent* event) {
    // The indicators stay above the content the subclass places.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::LayoutRequest)
        m_indicators.raise();
    return QAbstractScrollArea::viewportEvent(event);
}

void ScrollView::onPan() {
    using S = GestureRecognizer::State;
    switch (m_pan->state()) {
    case S::Began:
        if (m_glide)
            m_glide->stop();
        m_dragging = true;
        m_dragStartOffset = contentOffset();
        break;
    case S::Changed:
        setContentOffset(m_dragStartOffset - m_pan->translation());
        break;
    case S::Ended:
    case S::Cancelled: {
        if (!m_dragging)
            break;
        m_dragging = false;
        if (NavigationController* nav = navigationOf(this))
            nav->userDraggedContent(m_pan->translation().y());
        // The content's velocity, as on the phone: the offset grows while the finger moves left or up.
        const QPointF v = -m_pan->velocity();
        const bool fling = std::hypot(v.x(), v.y()) > kFlingSpeed;
        const qreal carry = m_deceleration == DecelerationRate::Fast ? kGlideSeconds / 5 : kGlideSeconds;
        const QPointF proposed = fling ? contentOffset() + v * carry : contentOffset();
        const QPointF target = targetContentOffset(proposed, v);
        const bool willDecelerate = target != contentOffset();
        emit didEndDragging(willDecelerate);
        if (willDecelerate)
            glideTo(target, 400, true);
        break;
    }
    default:
        break;
    }
}

void ScrollView::glideTo(QPointF target, int ms, bool decelerating) {
    const QPointF from = contentOffset();
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    target = QPointF(std::clamp(target.x(), lo.x(), qMax(lo.x(), hi.x())),
                     std::clamp(target.y(), lo.y(), qMax(lo.y(), hi.y())));
    if (m_glide)
        m_glide->stop();
    // Its steps move the content without setContentOffset, which would stop the glide itself.
    m_glide = Animation::run(
        this, ms, true, [this, from, target](qreal t) { moveContentTo(from + (target - from) * t); },
        [this, decelerating] {
            if (decelerating)
                emit didEndDecelerating();
        });
}

void ScrollView::settle() {
    const QPointF target = targetContentOffset(contentOffset(), {});
    if (target != contentOffset())
        glideTo(target, Animation::kFadeMs, true);
    else
        emit didEndDecelerating();
}

} // namespace platform::ui
