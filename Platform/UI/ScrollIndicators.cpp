#include "Platform/UI/ScrollIndicators.h"

#include "Platform/UI/Color.h"

#include <QAbstractScrollArea>
#include <QScrollBar>

namespace platform::ui {

namespace {

constexpr int kMinimumLength = 24;
constexpr int kEdgeGap = 2;

// The thumb's start and length along a viewport side of `side` points for a scroll bar's state.
std::pair<int, int> thumb(const QScrollBar* bar, int side) {
    const int range = bar->maximum() - bar->minimum();
    const double total = double(range) + side;
    const int length = std::max(kMinimumLength, int(side * side / total));
    const int start = int((side - length) * double(bar->value() - bar->minimum()) / std::max(1, range));
    return {start, length};
}

} // namespace

ScrollIndicators::ScrollIndicators(QAbstractScrollArea* area) : m_area(area) {
    for (QPointer<QWidget>* indicator : {&m_vertical, &m_horizontal}) {
        *indicator = new QWidget(area->viewport());
        (*indicator)->setObjectName(indicator == &m_vertical ? QStringLiteral("verticalScrollIndicator")
                                                             : QStringLiteral("horizontalScrollIndicator"));
        (*indicator)->setAttribute(Qt::WA_TransparentForMouseEvents);
        setBackgroundColor(*indicator, Color(QColor(0, 0, 0, 90), QColor(255, 255, 255, 110)));
        (*indicator)->hide();
    }
}

void ScrollIndicators::flash() {
    if (!m_vertical || !m_horizontal)
        return;
    const QSize vp = m_area->viewport()->size();
    const QScrollBar* v = m_area->verticalScrollBar();
    const QScrollBar* h = m_area->horizontalScrollBar();
    if (v->maximum() > v->minimum() && vp.height() > 0) {
        const auto [y, length] = thumb(v, vp.height());
        m_vertical->setGeometry(vp.width() - kWidth - kEdgeGap, y, kWidth, length);
        m_vertical->show();
        m_vertical->raise();
    }
    if (h->maximum() > h->minimum() && vp.width() > 0) {
        const auto [x, length] = thumb(h, vp.width());
        m_horizontal->setGeometry(x, vp.height() - kWidth - kEdgeGap, length, kWidth);
        m_horizontal->show();
        m_horizontal->raise();
    }
    m_hide.start(kShownSeconds, false, [vertical = m_vertical, horizontal = m_horizontal] {
        if (vertical)
            vertical->hide();
        if (horizontal)
            horizontal->hide();
    });
}

void ScrollIndicators::raise() {
    if (m_vertical)
        m_vertical->raise();
    if (m_horizontal)
        m_horizontal->raise();
}

} // namespace platform::ui
