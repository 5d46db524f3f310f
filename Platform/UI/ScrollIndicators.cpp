#include "Platform/UI/ScrollIndicators.h"

#include "Platform/UI/Color.h"

#include <QAbstractScrollArea>
#include <QFontMetricsF>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace platform::ui {

namespace {

constexpr int kMinimumLength = 24;
constexpr int kEdgeGap = 2;

// How long the content is along a viewport side of `side` points, in points. A scroll bar's range is in
// points, beyond the page, except a plain-text box's vertical one, which is in lines: its content is its
// lines at the font's line height, and its margins.
double contentLength(const QAbstractScrollArea* area, const QScrollBar* bar, int side) {
    const auto* box = qobject_cast<const QPlainTextEdit*>(area);
    if (box && bar == box->verticalScrollBar()) {
        const QTextDocument* document = box->document();
        return document->lineCount() * QFontMetricsF(document->defaultFont()).lineSpacing() +
               2 * document->documentMargin();
    }
    return double(bar->maximum() - bar->minimum()) + side;
}

// The thumb's start and length along a viewport side of `side` points for a scroll bar's state: as long as
// the part of the content in view.
std::pair<int, int> thumb(const QAbstractScrollArea* area, const QScrollBar* bar, int side) {
    const int range = bar->maximum() - bar->minimum();
    const double content = std::max(contentLength(area, bar, side), double(side));
    const int length = std::max(kMinimumLength, int(side * side / content));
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
        const auto [y, length] = thumb(m_area, v, vp.height());
        m_vertical->setGeometry(vp.width() - kWidth - kEdgeGap, y, kWidth, length);
        m_vertical->show();
        m_vertical->raise();
    }
    if (h->maximum() > h->minimum() && vp.width() > 0) {
        const auto [x, length] = thumb(m_area, h, vp.width());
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
