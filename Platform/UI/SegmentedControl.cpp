/*
 * Draws a rounded track split into equal-width segments, with a thumb behind the selected one and
 * each title centred in its segment, and turns a left-button release inside a segment into a
 * selection. segmentRect is the only place the geometry is worked out, and painting and hit
 * testing both use it, so what is drawn and what is tapped always match.
 */
#include "Platform/UI/SegmentedControl.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/EmojiText.h"
#include "Platform/UI/Font.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {

namespace {
// Each shade is given as a pair of colours, and Color::resolved picks between them for this widget
// at paint time.
const Color kTrack(QColor(118, 118, 128, 30), QColor(118, 118, 128, 60));
const Color kThumb(QColor(Qt::white), QColor(99, 99, 102));
} // namespace

SegmentedControl::SegmentedControl(const QStringList& titles, QWidget* parent)
    : QWidget(parent), m_titles(titles) {
    setFont(Font::system(13, Font::Weight::Medium));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SegmentedControl::setTitles(const QStringList& titles) {
    m_titles = titles;
    // A shorter title list can leave the old index past the end; -1 stops paintEvent from drawing
    // a thumb for a segment that no longer exists.
    if (m_selected >= numberOfSegments())
        m_selected = -1;
    // sizeHint depends on the titles, so layouts must ask again.
    updateGeometry();
    update();
}

void SegmentedControl::setSelectedSegmentIndex(int index) {
    m_selected = index >= 0 && index < numberOfSegments() ? index : -1;
    update();
}

QRect SegmentedControl::segmentRect(int index) const {
    if (index < 0 || index >= numberOfSegments())
        return {};
    // Edges come from rounding running multiples of w, so the segments tile with no gap: width 100
    // with 3 segments gives x 0, 33, 66 and widths 33, 33, 34.
    const qreal w = qreal(width()) / numberOfSegments();
    return QRect(int(index * w), 0, int((index + 1) * w) - int(index * w), height());
}

QSize SegmentedControl::sizeHint() const {
    const QFontMetrics fm(font());
    int widest = 0;
    for (const QString& t : m_titles)
        widest = std::max(widest, fm.horizontalAdvance(t));
    // Every segment gets the widest title plus 24 points; with no titles it still counts one
    // segment, giving 24 by 32.
    return QSize(std::max(1, numberOfSegments()) * (widest + 24), 32);
}

void SegmentedControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(kTrack.resolved(this));
    p.drawRoundedRect(rect(), 8, 8);
    if (m_selected >= 0) {
        p.setBrush(kThumb.resolved(this));
        // The thumb sits 2 points inside its segment, with a radius one less than the track's, so
        // it nests inside the track's corners.
        p.drawRoundedRect(QRectF(segmentRect(m_selected)).adjusted(2, 2, -2, -2), 7, 7);
    }
    p.setPen(palette().color(QPalette::WindowText));
    for (int i = 0; i < numberOfSegments(); ++i)
        EmojiText::draw(&p, segmentRect(i), Qt::AlignCenter, m_titles[i]);
}

void SegmentedControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < numberOfSegments(); ++i) {
        if (!segmentRect(i).contains(event->position().toPoint()))
            continue;
        // A release on the already selected segment emits nothing, and a release outside every
        // segment falls through the loop with no effect.
        if (i != m_selected) {
            setSelectedSegmentIndex(i);
            emit valueChanged(i);
        }
        return;
    }
}

} // namespace platform::ui
