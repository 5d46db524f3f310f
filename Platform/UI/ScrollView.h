#pragma once

#include "Platform/UI/Animation.h"
#include "Platform/UI/ScrollIndicators.h"

#include <QAbstractScrollArea>
#include <QMarginsF>
#include <QPointer>
#include <QSizeF>
#include <QTimer>

#include <optional>

namespace platform::ui {

class PanGestureRecognizer;

// A scrolling area in the phone's terms: a content size, a content offset that is -inset at the start,
// content insets, dragging with the pointer (with a short glide after a fling) as well as the wheel, and thin
// scroll indicators that take no room. Subclasses place their content in layoutContent().
class ScrollView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit ScrollView(QWidget* parent = nullptr);

    QPointF contentOffset() const;
    void setContentOffset(QPointF offset, bool animated = false);
    QSizeF contentSize() const { return m_contentSize; }
    // left, top, right, bottom
    QMarginsF contentInset() const { return m_inset; }
    void setContentInset(const QMarginsF& inset);
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool enabled);
    // How far a fling carries the content: a fast rate stops it soon (paging carousels).
    enum class DecelerationRate { Normal, Fast };
    DecelerationRate decelerationRate() const { return m_deceleration; }
    void setDecelerationRate(DecelerationRate rate) { m_deceleration = rate; }
    bool isDragging() const { return m_dragging; }
    PanGestureRecognizer* panGestureRecognizer() const { return m_pan; }
    // The shown part of the content, in content coordinates.
    QRectF visibleContentRect() const;
    // The largest offsets the content allows.
    QPointF minimumContentOffset() const;
    QPointF maximumContentOffset() const;

signals:
    void didScroll();
    void didEndDragging(bool willDecelerate);
    void didEndDecelerating();

protected:
    void setContentSize(const QSizeF& size);
    virtual void layoutContent() {}
    // Where a scroll that would stop at proposed comes to rest (paging layouts snap). The velocity is the
    // content offset's at release in points per second, positive while the offset grows (none: the wheel).
    virtual QPointF targetContentOffset(QPointF proposed, QPointF velocity) const { return proposed; }

    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void updateRanges();
    void onPan();
    void moveContentTo(QPointF offset);
    void glideTo(QPointF target, int ms, bool decelerating);
    void settle();

    QSizeF m_contentSize;
    QMarginsF m_inset;
    bool m_scrollEnabled = true;
    bool m_dragging = false;
    DecelerationRate m_deceleration = DecelerationRate::Normal;
    bool m_inLayout = false;
    bool m_resizing = false;
    // Where the content was before the view grew and pulled it back, while nothing else has scrolled it.
    std::optional<QPointF> m_offsetBeforeGrowth;
    PanGestureRecognizer* m_pan = nullptr;
    QPointF m_dragStartOffset;
    QPointer<AnimationRun> m_glide;
    QTimer m_wheelIdle;
    ScrollIndicators m_indicators{this};
};

} // namespace platform::ui
