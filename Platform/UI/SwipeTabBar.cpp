/*
 * Builds a tab bar from a strip of titles above a PageViewController, acting as the pager's data
 * source and delegate. Each page is asked of the delegate once per index, and m_indexOf maps it to
 * that index. When the pager gives a page back through pageKeeper, it returns to its slot in
 * m_pages. A tap goes through setSelectedIndex and a finished swipe through didFinishAnimating,
 * and both end in selected(), which repaints the strip and tells the delegate.
 */
#include "Platform/UI/SwipeTabBar.h"

#include "Platform/UI/EmojiText.h"
#include "Platform/UI/Font.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace platform::ui {

// The row of titles; it slides sideways to keep the selected tab in view when the tabs are wider than it.
class SwipeTabBar::Strip : public QWidget {
public:
    explicit Strip(SwipeTabBar* owner) : m_owner(owner) { setObjectName(QStringLiteral("swipeTabStrip")); }

    // The tabs laid end to end, before sliding.
    QList<QRectF> tabs() const {
        // Widths use the fixed width when one is set, or else the regular title font's advance
        // plus extraTabWidth; the selected font is not measured.
        const Style& s = m_owner->m_style;
        QList<QRectF> rects;
        qreal x = 0;
        for (const QString& title : m_owner->m_titles) {
            const qreal w = s.fixedTabWidth
                                ? *s.fixedTabWidth
                                : QFontMetricsF(s.titleFont).horizontalAdvance(title) + s.extraTabWidth;
            rects.append(QRectF(x, 0, w, height()));
            x += w;
        }
        return rects;
    }
    qreal offset() const {
        const QList<QRectF> all = tabs();
        const int i = m_owner->m_selected;
        // No slide when the tabs fit in the strip, when there are none, or when nothing is
        // selected.
        if (all.isEmpty() || all.last().right() <= width() || i < 0)
            return 0;
        // The selected tab is centred, then clamped so neither end shows empty space: tabs 500
        // wide in a 200-wide strip with the selected centre at 450 give 350, clamped to 300.
        const qreal centred = all[i].center().x() - width() / 2.0;
        return std::clamp(centred, 0.0, all.last().right() - width());
    }
    QRect tabRect(int index) const {
        const QList<QRectF> all = tabs();
        if (index < 0 || index >= all.size())
            return {};
        // The rect is shifted by the slide and rounded outward to whole pixels.
        return all[index].translated(-offset(), 0).toAlignedRect();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const Style& s = m_owner->m_style;
        QPainter p(this);
        p.fillRect(rect(), s.stripBackground.resolved(this));
        const QList<QRectF> all = tabs();
        const qreal dx = -offset();
        for (int i = 0; i < all.size(); ++i) {
            const bool on = i == m_owner->m_selected;
            const QRectF r = all[i].translated(dx, 0);
            p.setFont(on ? s.selectedTitleFont : s.titleFont);
            p.setPen((on ? s.selectedTitleColor : s.titleColor).resolved(this));
            EmojiText::draw(&p, r, Qt::AlignCenter, m_owner->m_titles[i]);
            // The indicator runs the tab's width along the strip's bottom edge.
            if (on)
                p.fillRect(QRectF(r.left(), height() - s.indicatorHeight, r.width(), s.indicatorHeight),
                           s.indicatorColor.resolved(this));
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton)
            return;
        // Hit testing uses the slid rects, so a tap lands on the title as it is drawn.
        for (int i = 0; i < m_owner->m_titles.size(); ++i)
            if (tabRect(i).contains(event->position().toPoint())) {
                m_owner->setSelectedIndex(i, true);
                return;
            }
    }

private:
    SwipeTabBar* m_owner;
};

SwipeTabBar::SwipeTabBar(const QStringList& titles, Delegate* delegate, QObject* parent)
    : ViewController(parent), m_titles(titles), m_delegate(delegate) {
    m_style.titleFont = Font::system(15);
    m_style.selectedTitleFont = Font::system(15, Font::Weight::Medium);
    // One empty slot per title; pages are made only when needed.
    m_pages.resize(std::size_t(titles.size()));
    auto pager = std::make_unique<PageViewController>();
    pager->setDataSource(this);
    pager->setDelegate(this);
    // The pager hands back pages it stops showing, and keep() puts them back in their slots.
    pager->pageKeeper = [this](std::unique_ptr<ViewController> page) { keep(std::move(page)); };
    // The cast restores the type of the pager made just above.
    m_pager = static_cast<PageViewController*>(addChildViewController(std::move(pager)));
    if (!titles.isEmpty()) {
        // Set directly rather than through selected(), so the delegate hears nothing about the
        // first tab while the tab bar is being built.
        m_selected = 0;
        m_pager->setViewControllers(takePage(0), PageViewController::NavigationDirection::Forward, false);
    }
}

SwipeTabBar::~SwipeTabBar() {
    // The pager goes later, with the children; it must not hand pages back to a half-destroyed tab bar.
    if (m_pager) {
        m_pager->pageKeeper = nullptr;
        m_pager->setDataSource(nullptr);
        m_pager->setDelegate(nullptr);
    }
}

void SwipeTabBar::setStyle(const Style& style) {
    m_style = style;
    if (m_strip) {
        m_strip->setFixedHeight(style.barHeight);
        m_strip->update();
    }
}

void SwipeTabBar::setSelectedIndex(int index, bool animated) {
    // Indices outside the tabs, and the tab already selected, leave everything as it is.
    if (index < 0 || index >= m_titles.size() || index == m_selected)
        return;
    const auto direction = index > m_selected ? PageViewController::NavigationDirection::Forward
                                              : PageViewController::NavigationDirection::Reverse;
    std::unique_ptr<ViewController> page = takePage(index);
    // takePage gives null when the delegate makes no page or the page is already in the pager, and
    // then the selection stays.
    if (!page)
        return;
    m_pager->setViewControllers(std::move(page), direction, animated);
    // Selected at once rather than when the slide ends; the later didFinishAnimating finds the
    // same index, and selected() returns early.
    selected(index);
}

QRect SwipeTabBar::tabRect(int index) const {
    if (!m_strip)
        return {};
    // Moved by the strip's position to get the tab bar view's coordinates.
    return m_strip->tabRect(index).translated(m_strip->pos());
}

std::unique_ptr<QWidget> SwipeTabBar::loadView() {
    auto view = ViewController::loadView();
    view->setObjectName(QStringLiteral("swipeTabBar"));
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_strip = new Strip(this);
    m_strip->setFixedHeight(m_style.barHeight);
    layout->addWidget(m_strip);
    // The pager's view takes all the height the strip leaves.
    layout->addWidget(m_pager->view(), 1);
    return view;
}

std::unique_ptr<ViewController> SwipeTabBar::viewControllerBefore(PageViewController*, ViewController* page) {
    // A page not made here maps to -1 and gets no neighbour.
    const int index = m_indexOf.value(page, -1);
    return index > 0 ? takePage(index - 1) : nullptr;
}

std::unique_ptr<ViewController> SwipeTabBar::viewControllerAfter(PageViewController*, ViewController* page) {
    const int index = m_indexOf.value(page, -1);
    return index >= 0 && index + 1 < m_titles.size() ? takePage(index + 1) : nullptr;
}

void SwipeTabBar::didFinishAnimating(PageViewController* pager, bool, const QList<ViewController*>&, bool) {
    const QList<ViewController*> shown = pager->viewControllers();
    if (!shown.isEmpty())
        selected(m_indexOf.value(shown.first(), m_selected));
}

std::unique_ptr<ViewController> SwipeTabBar::takePage(int index) {
    if (index < 0 || index >= int(m_pages.size()))
        return nullptr;
    // A reference, so moving the page out leaves its slot empty.
    std::unique_ptr<ViewController>& slot = m_pages[std::size_t(index)];
    if (slot)
        return std::move(slot);
    // Made the first time; a page that is in the pager now is not made twice.
    for (auto it = m_indexOf.cbegin(); it != m_indexOf.cend(); ++it)
        if (it.value() == index)
            return nullptr;
    // With no delegate, or a null page, nothing is recorded, and a later call asks again for that
    // index.
    std::unique_ptr<ViewController> page = m_delegate ? m_delegate->swipeTabBarPage(this, index) : nullptr;
    if (page)
        m_indexOf.insert(page.get(), index);
    return page;
}

void SwipeTabBar::keep(std::unique_ptr<ViewController> page) {
    const int index = m_indexOf.value(page.get(), -1);
    // A page not made by this tab bar is not kept; it is handed to deleteLater instead.
    if (index < 0) {
        page.release()->deleteLater();
        return;
    }
    // Refilling the slot lets the next takePage return this same page instead of asking the
    // delegate.
    m_pages[std::size_t(index)] = std::move(page);
}

void SwipeTabBar::selected(int index) {
    // A repeated index causes no repaint or delegate call.
    if (index == m_selected)
        return;
    m_selected = index;
    if (m_strip)
        m_strip->update();
    if (m_delegate)
        m_delegate->swipeTabBarDidSelect(this, index);
}

} // namespace platform::ui
