/*
 * Draws one dot per page, centred in the widget, and steps the current page by one on a tap. The
 * setters clamp the current page into range and repaint. Changing the page count also re-evaluates
 * visibility while hidesForSinglePage is on.
 */
#include "Platform/UI/PageControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform::ui {

namespace {
constexpr int kDot = 7;
constexpr int kGap = 9;
} // namespace

PageControl::PageControl(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pageControl"));
}

void PageControl::setNumberOfPages(int pages) {
    m_pages = std::max(0, pages);
    // With zero pages the bound is max(0, -1) = 0, so the current page is 0 though no dot is
    // drawn.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    updateVisibility();
    updateGeometry();
    update();
}

void PageControl::setCurrentPage(int page) {
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides) {
    m_hidesForSinglePage = hides;
    updateVisibility();
}

void PageControl::setPageIndicatorTintColor(const Color& color) {
    m_dot = color;
    update();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color) {
    m_currentDot = color;
    update();
}

void PageControl::updateVisibility() {
    // Acts only while the option is on; turning it off leaves visibility as it was.
    if (m_hidesForSinglePage)
        setVisible(m_pages > 1);
}

QSize PageControl::sizeHint() const {
    // Three pages: 3 × (7 + 9) − 9 = 39 for the dots plus 16 of margin gives 55 wide. The max
    // keeps zero pages, −9, at 0.
    return QSize(std::max(0, m_pages * (kDot + kGap) - kGap) + 16, 26);
}

void PageControl::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const int total = m_pages * (kDot + kGap) - kGap;
    int x = (width() - total) / 2;
    const int y = (height() - kDot) / 2;
    for (int i = 0; i < m_pages; ++i, x += kDot + kGap) {
        p.setBrush((i == m_current ? m_currentDot : m_dot).resolved(this));
        p.drawEllipse(QRect(x, y, kDot, kDot));
    }
}

void PageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (m_pages < 2 || !rect().contains(event->position().toPoint()))
        return;
    const int total = m_pages * (kDot + kGap) - kGap;
    // The centre of the current dot: three pages in a 55-wide control start at (55 − 39) / 2 = 8,
    // so page 1's centre is 8 + 16 + 3 = 27, and a release left of 27 goes to page 0.
    const int currentX = (width() - total) / 2 + m_current * (kDot + kGap) + kDot / 2;
    // Clamped, so a tap beyond the first or last dot changes nothing and emits nothing; only a tap
    // emits valueChanged, setCurrentPage does not.
    const int next = std::clamp(m_current + (event->position().x() < currentX ? -1 : 1), 0, m_pages - 1);
    if (next != m_current) {
        m_current = next;
        update();
        emit valueChanged(next);
    }
}

} // namespace platform::ui
