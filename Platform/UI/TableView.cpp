/*
 * Lays out a scrolling list of sections, each made of a header item, its rows and a footer item,
 * all held in one flat vector with a y position and a height per item. The data source supplies
 * counts, cells and titles; the delegate supplies heights, header and footer views and display
 * callbacks. Heights start as estimates and become exact only for items that come into view, and
 * layoutContent keeps the first exact visible item in place while heights above it change. Widgets
 * for visible items live in m_shown and go back to per-identifier reuse queues when they leave. A
 * horizontal pan on a row slides its cell aside to reveal a strip of row actions behind it.
 */
#include "Platform/UI/TableView.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/PanGestureRecognizer.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/TableViewDataSource.h"
#include "Platform/UI/TableViewDelegate.h"
#include "Platform/UI/TableViewHeaderFooterView.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace platform::ui {

namespace {
// All built-in title headers and footers share this identifier, so they are reused for one another
// through m_reuse.
const QString kTitleViewIdentifier = QStringLiteral("_TableViewTitle");
// This is the estimate for a header or footer with a title. An untitled one is estimated at zero
// height.
constexpr qreal kTitleHeaderEstimate = 28;
// A swipe must end more than this far to the left for the action strip to stay open.
constexpr qreal kRevealThreshold = 40;
// This caps how many measuring passes one layoutContent call can make, so it ends even if heights
// keep changing.
constexpr int kMaxLayoutPasses = 8;

// A cell or a header/footer view measures itself. Any other widget keeps a height it was
// explicitly resized to, or else uses heightForWidth or its size hint.
int fittingHeightOf(QWidget* w, int width) {
    if (auto* cell = qobject_cast<TableViewCell*>(w))
        return cell->fittingHeight(width);
    if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(w))
        return hf->fittingHeight(width);
    if (w->testAttribute(Qt::WA_Resized))
        return w->height();
    return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
}
// The section index: titles down the right edge; pressing or dragging over a title jumps to its section.
class SectionIndexBar : public QWidget {
public:
    // The index is 16 wide, and each title gets a 14-pixel row.
    static constexpr int kWidth = 16;
    static constexpr int kRow = 14;
    SectionIndexBar(QWidget* parent, std::function<void(int)> jump)
        : QWidget(parent), m_jump(std::move(jump)) {
        setObjectName(QStringLiteral("sectionIndex"));
        setFont(Font::system(11, Font::Weight::Semibold));
    }
    QStringList titles;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(Color::system(SystemColor::SystemBlue).resolved(this));
        for (int i = 0; i < titles.size(); ++i)
            p.drawText(QRect(0, i * kRow, width(), kRow), Qt::AlignCenter, titles[i]);
    }
    void mousePressEvent(QMouseEvent* e) override { pick(e->position().y()); }
    void mouseMoveEvent(QMouseEvent* e) override { pick(e->position().y()); }

private:
    void pick(qreal y) {
        // The title comes from dividing y by the row height: y 30 gives title 2. Positions above
        // or below the list clamp to the first or last title.
        const int i = std::clamp(int(y / kRow), 0, int(titles.size()) - 1);
        if (i >= 0 && m_jump)
            m_jump(i);
    }
    std::function<void(int)> m_jump;
};

} // namespace

TableView::TableView(Style style, QWidget* parent) : ScrollView(parent), m_style(style) {
    setObjectName(QStringLiteral("tableView"));
    setBackgroundColor(viewport(),
                       Color::system(style == Style::Grouped ? SystemColor::SystemGroupedBackground
                                                             : SystemColor::SystemBackground));
    // The recognizer works only along the horizontal axis. The table is its delegate, so
    // gestureRecognizerShouldBegin decides which presses may start a swipe.
    m_swipe = new PanGestureRecognizer(viewport(), PanGestureRecognizer::Axis::Horizontal);
    m_swipe->setObjectName(QStringLiteral("rowSwipe"));
    m_swipe->setDelegate(this);
    connect(m_swipe, &GestureRecognizer::stateChanged, this, &TableView::onSwipe);
    connect(this, &ScrollView::didScroll, this, [this] {
        // Any scroll closes open row actions, except while the swipe itself is being dragged.
        if (m_actionStrip && m_swipe->state() != GestureRecognizer::State::Changed)
            closeActions(true);
        if (m_delegate)
            m_delegate->scrollViewDidScroll(this);
    });
    connect(this, &ScrollView::didEndDecelerating, this, [this] {
        if (m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
    });
}

TableView::~TableView() {
    // The cells go first, without telling a delegate that may be half destroyed.
    m_delegate = nullptr;
    // Clearing the containers destroys the widgets directly, so no didEndDisplayingCell call is
    // made for them.
    m_shown.clear();
    m_reuse.clear();
}

void TableView::setDataSource(TableViewDataSource* dataSource) {
    m_dataSource = dataSource;
    forgetHeights(); // another source's rows measure differently
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_delegate = delegate;
    forgetHeights(); // the delegate answers the heights
    reloadData();
}

void TableView::setShowsSeparators(bool shows) {
    m_separators = shows;
    reloadData();
}

void TableView::setSeparatorInset(qreal left) {
    m_separatorInset = left;
    reloadData();
}

void TableView::setTableHeaderView(std::unique_ptr<QWidget> view) {
    delete m_headerView;
    m_headerView = view.release();
    if (m_headerView) {
        m_headerView->setParent(viewport());
        m_headerView->show();
    }
    m_positionsDirty = true;
    layoutContent();
}

void TableView::setTableFooterView(std::unique_ptr<QWidget> view) {
    delete m_footerView;
    m_footerView = view.release();
    if (m_footerView) {
        m_footerView->setParent(viewport());
        m_footerView->show();
    }
    m_positionsDirty = true;
    layoutContent();
}

void TableView::registerCell(const QString& identifier, CellFactory factory) {
    m_cellFactories[identifier] = std::move(factory);
}

void TableView::registerHeaderFooter(const QString& identifier, HeaderFooterFactory factory) {
    m_headerFactories[identifier] = std::move(factory);
}

std::unique_ptr<TableViewCell> TableView::dequeueReusableCell(const QString& identifier) {
    // Queued widgets are taken newest first. A widget under this identifier that is not a cell is
    // destroyed when it goes out of scope, and the search goes on.
    auto it = m_reuse.find(identifier);
    while (it != m_reuse.end() && !it->second.empty()) {
        std::unique_ptr<QWidget> w = std::move(it->second.back());
        it->second.pop_back();
        if (auto* cell = qobject_cast<TableViewCell*>(w.get())) {
            w.release();
            cell->prepareForReuse();
            return std::unique_ptr<TableViewCell>(cell);
        }
    }
    return nullptr;
}

std::unique_ptr<TableViewCell> TableView::dequeueReusableCell(const QString& identifier, const IndexPath&) {
    // A queued cell is tried first, then the registered factory. If neither exists, a log line is
    // written and nullptr is returned.
    if (auto cell = dequeueReusableCell(identifier))
        return cell;
    auto factory = m_cellFactories.find(identifier);
    if (factory == m_cellFactories.end() || !factory->second) {
        platform::log(QStringLiteral("TableView: no cell registered as \"%1\"").arg(identifier));
        return nullptr;
    }
    return factory->second();
}

std::unique_ptr<QWidget> TableView::dequeueReusableHeaderFooterView(const QString& identifier) {
    auto it = m_reuse.find(identifier);
    // Unlike the cell path, any queued widget is returned, and prepareForReuse runs only for
    // header/footer views.
    if (it != m_reuse.end() && !it->second.empty()) {
        std::unique_ptr<QWidget> w = std::move(it->second.back());
        it->second.pop_back();
        if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(w.get()))
            hf->prepareForReuse();
        return w;
    }
    auto factory = m_headerFactories.find(identifier);
    return factory != m_headerFactories.end() && factory->second ? factory->second() : nullptr;
}

int TableView::numberOfRows(int section) const {
    // A section out of range counts as having zero rows.
    return section >= 0 && section < int(m_sections.size()) ? m_sections[section] : 0;
}

// ---- model

void TableView::reloadData() {
    // Open actions close without animation, because the row they belong to may not survive the
    // reload.
    closeActions(false);
    // The counts are asked at once, so they can be read back before the table is on screen; the cells and
    // exact heights wait for the layout.
    rebuildModel();
    layoutContent();
}

void TableView::clearShown() {
    // m_shown is emptied before anything is recycled, so callbacks made during recycling see no
    // shown items.
    std::vector<Shown> shown = std::move(m_shown);
    m_shown.clear();
    for (Shown& s : shown)
        recycle(s);
}

void TableView::forgetHeights() {
    for (Item& item : m_items)
        item.exact = item.measured = false;
}

void TableView::rebuildModel() {
    clearShown();
    // The old model is kept just long enough to carry measured heights over to sections whose row
    // count stays the same.
    const std::vector<int> oldSections = std::move(m_sections);
    const std::vector<Item> oldItems = std::move(m_items);
    const std::vector<std::size_t> oldStart = std::move(m_sectionStart);
    m_sections.clear();
    m_items.clear();
    m_sectionStart.clear();
    m_positionsDirty = true;
    if (!m_dataSource)
        return;
    // Negative section or row counts from the source are treated as zero.
    const int sections = qMax(0, m_dataSource->numberOfSections(this));
    for (int s = 0; s < sections; ++s) {
        const int rows = qMax(0, m_dataSource->numberOfRows(this, s));
        m_sections.push_back(rows);
        // The start index records where each section's header sits in the flat item vector.
        m_sectionStart.push_back(m_items.size());
        // A section that keeps its row count keeps the heights its rows were measured at, as estimates: the
        // rows above the screen then stay as tall as they were, and what is on screen stays in place while
        // the rows shown are measured again. Reload after reload: rows not measured since keep theirs too.
        const bool same = s < int(oldSections.size()) && oldSections[s] == rows;
        const std::size_t first = m_items.size();
        m_items.push_back({Kind::Header, s, 0});
        for (int r = 0; r < rows; ++r)
            m_items.push_back({Kind::Row, s, r});
        m_items.push_back({Kind::Footer, s, 0});
        for (std::size_t i = first; i < m_items.size(); ++i) {
            // With an unchanged count, the new item maps to the same offset in the old section.
            // For example, if section 1 started at old index 5 with 3 rows and still has 3, row 2
            // maps to old index 8.
            const Item* old = same ? &oldItems[oldStart[s] + (i - first)] : nullptr;
            m_items[i].measured = old && old->measured;
            m_items[i].height = m_items[i].measured ? old->height : estimateFor(m_items[i]);
        }
    }
    updateSectionIndex();
}

void TableView::updateSectionIndex() {
    // The index bar exists only while the source returns titles. Otherwise it is destroyed and the
    // pointer is cleared.
    const QStringList titles = m_dataSource ? m_dataSource->sectionIndexTitles(this) : QStringList();
    if (titles.isEmpty()) {
        delete m_sectionIndex;
        m_sectionIndex = nullptr;
        return;
    }
    if (!m_sectionIndex)
        m_sectionIndex = new SectionIndexBar(this, [this](int i) { jumpToSectionIndex(i); });
    auto* bar = static_cast<SectionIndexBar*>(m_sectionIndex);
    bar->titles = titles;
    placeSectionIndex();
    bar->show();
    bar->update();
}

void TableView::placeSectionIndex() {
    if (!m_sectionIndex)
        return;
    // The bar is 14 pixels per title, centred vertically at the viewport's right edge and clipped
    // to its height. For example, 10 titles make 140 pixels, which in a 600-high viewport start
    // 230 below its top.
    const int h = int(static_cast<SectionIndexBar*>(m_sectionIndex)->titles.size()) * SectionIndexBar::kRow;
    const QRect vp = viewport()->geometry();
    m_sectionIndex->setGeometry(vp.right() + 1 - SectionIndexBar::kWidth,
                                vp.top() + std::max(0, (vp.height() - h) / 2), SectionIndexBar::kWidth,
                                std::min(h, vp.height()));
    m_sectionIndex->raise();
}

void TableView::jumpToSectionIndex(int index) {
    if (!m_dataSource || !m_sectionIndex)
        return;
    const auto* bar = static_cast<SectionIndexBar*>(m_sectionIndex);
    if (index < 0 || index >= bar->titles.size())
        return;
    const int section = m_dataSource->sectionForSectionIndexTitle(this, bar->titles[index], index);
    // If the source names a section that does not exist, itemIndex returns the end of the vector
    // and nothing scrolls.
    const std::size_t header = itemIndex(Kind::Header, {section, 0});
    if (header >= m_items.size())
        return;
    // The section header is scrolled to the top, with the offset clamped to the range the content
    // allows.
    const qreal y = std::clamp(m_items[header].y, minimumContentOffset().y(),
                               std::max(minimumContentOffset().y(), maximumContentOffset().y()));
    setContentOffset(QPointF(contentOffset().x(), y));
}

// For a row, the delegate's estimate is used, else the table's own estimate. A non-positive value
// falls back to the table's estimate, then to 44. A header or footer is estimated only from
// whether its title is empty.
qreal TableView::estimateFor(const Item& item) {
    if (item.kind == Kind::Row) {
        qreal e = m_delegate ? m_delegate->estimatedHeightForRow(this, {item.section, item.row})
                             : m_estimatedRowHeight;
        if (e <= 0)
            e = m_estimatedRowHeight > 0 ? m_estimatedRowHeight : 44;
        return e;
    }
    const bool header = item.kind == Kind::Header;
    if (m_dataSource) {
        const QString title = header ? m_dataSource->titleForHeader(this, item.section)
                                     : m_dataSource->titleForFooter(this, item.section);
        if (!title.isEmpty())
            return kTitleHeaderEstimate;
    }
    return 0;
}

void TableView::computePositions() {
    const int w = viewport()->width();
    // The header view is measured at the current width, and the first item starts right below it.
    m_itemsTop = m_headerView ? fittingHeightOf(m_headerView, w) : 0;
    qreal y = m_itemsTop;
    for (Item& item : m_items) {
        item.y = y;
        y += item.height;
    }
    m_positionsDirty = false;
    updateContentSize();
}

void TableView::updateContentSize() {
    // The content height is the bottom of the last item, or the bottom of the header view when
    // there are no items, plus the footer view's height.
    const qreal itemsBottom = m_items.empty() ? m_itemsTop : m_items.back().y + m_items.back().height;
    const qreal footer = m_footerView ? fittingHeightOf(m_footerView, viewport()->width()) : 0;
    setContentSize(QSizeF(viewport()->width(), itemsBottom + footer));
}

// This is a binary search that relies on item y values increasing down the vector. It returns the
// first item whose bottom lies below y. With items at 0 and 44, each 44 tall, y 50 gives index 1.
// Zero-height items ending exactly at y are skipped.
std::size_t TableView::firstItemAt(qreal y) const {
    auto it = std::partition_point(m_items.begin(), m_items.end(),
                                   [y](const Item& item) { return item.y + item.height <= y; });
    return std::size_t(it - m_items.begin());
}

// Each section occupies its header, one item per row, then its footer. For a section 0 with 2
// rows: the header is at 0, the rows at 1 and 2, the footer at 3, and section 1's header at 4. Any
// invalid path returns the vector size.
std::size_t TableView::itemIndex(Kind kind, const IndexPath& ip) const {
    if (ip.section < 0 || ip.section >= int(m_sections.size()))
        return m_items.size();
    const std::size_t start = m_sectionStart[ip.section];
    switch (kind) {
    case Kind::Header:
        return start;
    case Kind::Row:
        return ip.row >= 0 && ip.row < m_sections[ip.section] ? start + 1 + ip.row : m_items.size();
    case Kind::Footer:
        return start + 1 + m_sections[ip.section];
    }
    return m_items.size();
}

TableView::Shown* TableView::findShown(Kind kind, const IndexPath& ip) {
    for (Shown& s : m_shown)
        if (s.kind == kind && s.indexPath == ip)
            return &s;
    return nullptr;
}

// ---- cells

std::unique_ptr<QWidget> TableView::makeWidget(const Item& item) {
    const IndexPath ip{item.section, item.row};
    if (item.kind == Kind::Row) {
        // If the source returns no cell, a plain cell stands in, so every row gets a widget.
        std::unique_ptr<TableViewCell> cell = m_dataSource ? m_dataSource->cellForRow(this, ip) : nullptr;
        if (!cell)
            cell = std::make_unique<TableViewCell>();
        // A cell this table has not seen before is counted once and tied to this table.
        if (cell->m_table != this) {
            ++m_createdCells;
            cell->m_table = this;
        }
        cell->setParent(viewport());
        // In the grouped style, the last row of a section has no separator.
        const bool lastInGroup = m_style == Style::Grouped && item.row == m_sections[item.section] - 1;
        cell->setSeparator(m_separators && !lastInGroup, m_separatorInset);
        cell->setHighlighted(false);
        if (m_delegate)
            m_delegate->willDisplayCell(this, cell.get(), ip);
        return cell;
    }
    const bool header = item.kind == Kind::Header;
    std::unique_ptr<QWidget> view;
    if (m_delegate)
        view = header ? m_delegate->viewForHeader(this, item.section)
                      : m_delegate->viewForFooter(this, item.section);
    if (!view && m_dataSource) {
        const QString title = header ? m_dataSource->titleForHeader(this, item.section)
                                     : m_dataSource->titleForFooter(this, item.section);
        if (!title.isEmpty()) {
            // When the delegate gives no view but the source gives a title, a built-in title view
            // is reused or made.
            view = dequeueReusableHeaderFooterView(kTitleViewIdentifier);
            if (!view)
                view = std::make_unique<TableViewHeaderFooterView>(kTitleViewIdentifier);
            auto* hf = static_cast<TableViewHeaderFooterView*>(view.get());
            const bool grouped = m_style == Style::Grouped;
            // Grouped headers are uppercased. Plain-style headers use the 15-point semibold label
            // colour, and everything else uses 13-point secondary text.
            hf->textLabel()->setText(grouped && header ? title.toUpper() : title);
            hf->textLabel()->setFont(header && !grouped ? Font::system(15, Font::Weight::Semibold)
                                                        : Font::system(13));
            setTextColor(hf->textLabel(), Color::system(header && !grouped ? SystemColor::Label
                                                                           : SystemColor::SecondaryLabel));
            if (!grouped)
                setBackgroundColor(hf, Color::system(SystemColor::SecondarySystemBackground));
        }
    }
    if (view)
        view->setParent(viewport());
    return view;
}

void TableView::recycle(Shown& shown) {
    if (!shown.widget)
        return;
    if (shown.kind == Kind::Row && m_delegate)
        m_delegate->didEndDisplayingCell(this, static_cast<TableViewCell*>(shown.widget.get()),
                                         shown.indexPath);
    // After this, shown.widget is null. Callers then erase such entries from m_shown.
    enqueue(std::move(shown.widget));
}

void TableView::enqueue(std::unique_ptr<QWidget> widget) {
    if (!widget)
        return;
    widget->hide();
    QString identifier;
    if (auto* cell = qobject_cast<TableViewCell*>(widget.get())) {
        identifier = cell->reuseIdentifier();
        cell->setHighlighted(false);
        // The cell's x is reset to 0, so a half-swiped offset does not carry over when it is
        // reused.
        cell->move(0, cell->y());
    } else if (auto* hf = qobject_cast<TableViewHeaderFooterView*>(widget.get())) {
        identifier = hf->reuseIdentifier();
    }
    // A widget with no reuse identifier has no queue to join, so it is destroyed instead.
    if (identifier.isEmpty()) {
        // It may be the widget whose event led here; it goes once the event is done.
        widget.release()->deleteLater();
        return;
    }
    m_reuse[identifier].push_back(std::move(widget));
}

// This counts the cells that currently exist: those shown plus those waiting in reuse queues.
int TableView::liveCellCount() const {
    int count = 0;
    for (const Shown& s : m_shown)
        count += s.kind == Kind::Row ? 1 : 0;
    for (const auto& [identifier, queue] : m_reuse)
        for (const auto& w : queue)
            count += qobject_cast<TableViewCell*>(w.get()) ? 1 : 0;
    return count;
}

// Makes the item's height exact: asks the delegate, and for a row that sizes itself makes its cell (kept for
// display) and measures it. Answers whether the height changed.
bool TableView::resolveHeight(std::size_t index, std::vector<Shown>& fresh) {
    Item& item = m_items[index];
    const IndexPath ip{item.section, item.row};
    qreal h = AutomaticDimension;
    if (item.kind == Kind::Row)
        h = m_delegate ? m_delegate->heightForRow(this, ip) : m_rowHeight;
    else if (item.kind == Kind::Header)
        h = m_delegate ? m_delegate->heightForHeader(this, item.section) : m_sectionHeaderHeight;
    else
        h = m_delegate ? m_delegate->heightForFooter(this, item.section) : m_sectionFooterHeight;
    // A negative height means the item sizes itself. The widget already shown for it is measured,
    // or a new one is made and kept in fresh, so layoutContent shows it instead of making another.
    if (h < 0) {
        QWidget* w = nullptr;
        if (Shown* s = findShown(item.kind, ip))
            w = s->widget.get();
        if (!w) {
            std::unique_ptr<QWidget> made = makeWidget(item);
            w = made.get();
            if (made)
                fresh.push_back({item.kind, ip, std::move(made)});
        }
        h = w ? fittingHeightOf(w, viewport()->width()) : 0;
    }
    // The item is marked exact even when its height did not change, so later passes do not ask
    // again.
    item.exact = item.measured = true;
    h = qMax<qreal>(0, h);
    // Both sides are shifted by 1 because qFuzzyCompare does not work against zero. This way an
    // unchanged height of 0 compares equal.
    if (qFuzzyCompare(item.height + 1, h + 1))
        return false;
    item.height = h;
    return true;
}

void TableView::layoutContent() {
    // Rows are measured at the width they are shown at: nothing is laid out before the table is on screen.
    if (m_laying || !isVisible())
        return;
    m_laying = true;
    // When the width changes, every item needs measuring again. Each current height stays as an
    // estimate until then.
    if (viewport()->width() != m_laidOutWidth) {
        m_laidOutWidth = viewport()->width();
        for (Item& item : m_items)
            item.exact = false; // the current heights serve as estimates
        m_positionsDirty = true;
    }
    if (m_positionsDirty)
        computePositions();

    std::vector<Shown> fresh;
    for (int pass = 0; pass < kMaxLayoutPasses; ++pass) {
        const QRectF visible = visibleContentRect();
        // Rows already laid out keep their place on screen while rows above them get their real heights.
        const std::size_t first = firstItemAt(visible.top());
        // The anchor is the first item in view that was already exact before this pass measured
        // anything.
        std::optional<std::size_t> anchor;
        for (std::size_t i = first; i < m_items.size() && m_items[i].y <= visible.bottom() && !anchor; ++i)
            if (m_items[i].exact)
                anchor = i;
        // This is the anchor's distance below the top of the visible area, restored after heights
        // above it change.
        const qreal anchorOffset = anchor ? m_items[*anchor].y - visible.top() : 0;
        bool changed = false;
        for (std::size_t i = first; i < m_items.size() && m_items[i].y <= visible.bottom(); ++i) {
            if (m_items[i].exact)
                continue;
            const qreal old = m_items[i].height;
            if (resolveHeight(i, fresh)) {
                const qreal delta = m_items[i].height - old;
                // Every later item moves by the change. For example, a row estimated at 44 that
                // measures 60 pushes every later y down by 16.
                for (std::size_t j = i + 1; j < m_items.size(); ++j)
                    m_items[j].y += delta;
                changed = true;
            }
        }
        // The loop stops when a pass changes no height. Otherwise newly measured rows may have
        // pulled more items into view.
        if (!changed)
            break;
        updateContentSize();
        // This keeps the anchor on screen where it was. For example, an anchor at y 500 shown 20
        // below a top of 480 moves to 516 when a row above grows by 16, so the offset becomes 496.
        if (anchor && m_items[*anchor].y - anchorOffset != visible.top())
            setContentOffset(QPointF(contentOffset().x(), m_items[*anchor].y - anchorOffset));
    }

    // The items on screen now; everything else goes back to the queues.
    const QRectF visible = visibleContentRect();
    std::vector<std::size_t> wanted;
    for (std::size_t i = firstItemAt(visible.top()); i < m_items.size() && m_items[i].y < visible.bottom();
         ++i)
        if (m_items[i].height > 0)
            wanted.push_back(i);
    // wanted is built in increasing index order, which the binary search relies on.
    auto isWanted = [&](Kind kind, const IndexPath& ip) {
        const std::size_t index = itemIndex(kind, ip);
        return std::binary_search(wanted.begin(), wanted.end(), index);
    };
    for (Shown& s : m_shown)
        if (!isWanted(s.kind, s.indexPath))
            recycle(s);
    // Widgets made while measuring are kept if their items are still in view, and recycled
    // otherwise.
    for (Shown& s : fresh) {
        if (isWanted(s.kind, s.indexPath))
            m_shown.push_back(std::move(s));
        else
            recycle(s);
    }
    // Recycled entries were left with a null widget and are dropped here.
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return !s.widget; }),
                  m_shown.end());
    const int width = viewport()->width();
    for (std::size_t index : wanted) {
        const Item& item = m_items[index];
        const IndexPath ip{item.section, item.row};
        Shown* s = findShown(item.kind, ip);
        if (!s) {
            std::unique_ptr<QWidget> made = makeWidget(item);
            if (!made)
                continue;
            m_shown.push_back({item.kind, ip, std::move(made)});
            s = &m_shown.back();
        }
        const bool swiped = item.kind == Kind::Row && m_swipeRow == ip;
        // The swiped row is offset left by the revealed amount. y is converted from content
        // coordinates to viewport coordinates.
        s->widget->setGeometry(int(swiped ? m_revealed : 0), qRound(item.y - visible.top()), width,
                               qRound(item.height));
        s->widget->show();
    }
    // If the swiped row has scrolled out of view, its actions close.
    if (m_swipeRow && !findShown(Kind::Row, *m_swipeRow))
        closeActions(false);
    placeFixedViews();
    m_laying = false;
}

void TableView::placeFixedViews() {
    placeSectionIndex();
    const QRectF visible = visibleContentRect();
    const int width = viewport()->width();
    if (m_headerView)
        m_headerView->setGeometry(0, qRound(-visible.top()), width, qRound(m_itemsTop));
    if (m_footerView) {
        // The footer view sits just below the last item.
        const qreal bottom = m_items.empty() ? m_itemsTop : m_items.back().y + m_items.back().height;
        m_footerView->setGeometry(0, qRound(bottom - visible.top()), width,
                                  fittingHeightOf(m_footerView, width));
    }
    if (m_actionStrip && m_swipeRow) {
        const QRectF r = rectForRow(*m_swipeRow);
        // The strip is right-aligned and matches the swiped row's top and height.
        m_actionStrip->setGeometry(width - m_actionStrip->width(), qRound(r.top() - visible.top()),
                                   m_actionStrip->width(), qRound(r.height()));
    }
}

// ---- queries

TableViewCell* TableView::cellForRow(const IndexPath& indexPath) const {
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Row && s.indexPath == indexPath)
            return static_cast<TableViewCell*>(s.widget.get());
    return nullptr;
}

QList<TableViewCell*> TableView::visibleCells() const {
    QList<std::pair<IndexPath, TableViewCell*>> rows;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Row)
            rows.append({s.indexPath, static_cast<TableViewCell*>(s.widget.get())});
    // m_shown is in the order widgets were added, so the cells are sorted by index path.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QList<TableViewCell*> cells;
    for (const auto& row : rows)
        cells.append(row.second);
    return cells;
}

QList<IndexPath> TableView::indexPathsForVisibleRows() const {
    QList<IndexPath> paths;
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Row)
            paths.append(s.indexPath);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const {
    for (const Shown& s : m_shown)
        if (s.kind == Kind::Row && s.widget.get() == cell)
            return s.indexPath;
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRow(QPointF point) const {
    const std::size_t i = firstItemAt(point.y());
    // The point is in content coordinates. A point on a header or footer, or past the last item,
    // gives no row.
    if (i >= m_items.size() || m_items[i].kind != Kind::Row || m_items[i].y > point.y())
        return std::nullopt;
    return IndexPath{m_items[i].section, m_items[i].row};
}

QRectF TableView::rectForRow(const IndexPath& indexPath) const {
    const std::size_t i = itemIndex(Kind::Row, indexPath);
    if (i >= m_items.size())
        return {};
    return QRectF(0, m_items[i].y, viewport()->width(), m_items[i].height);
}

void TableView::scrollToRow(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    // Laying out first ensures positions are current before the target is computed.
    layoutContent();
    if (itemIndex(Kind::Row, indexPath) >= m_items.size())
        return;
    auto targetY = [&]() -> std::optional<qreal> {
        const QRectF r = rectForRow(indexPath);
        const qreal vh = viewport()->height();
        const qreal top = contentOffset().y();
        switch (position) {
        case ScrollPosition::Top:
            return r.top();
        case ScrollPosition::Middle:
            // Middle centres the row. For a row at 1000, 44 high, in a 600-high viewport, the
            // target is 1000 − 278 = 722.
            return r.top() - (vh - r.height()) / 2;
        case ScrollPosition::Bottom:
            return r.bottom() - vh;
        // None scrolls only as far as needed to bring the row fully into view, and not at all if
        // it is already visible.
        case ScrollPosition::None:
            if (r.top() < top)
                return r.top();
            if (r.bottom() > top + vh)
                return r.bottom() - vh;
            return std::nullopt;
        }
        return std::nullopt;
    };
    auto clamped = [this](qreal y) {
        return std::clamp(y, minimumContentOffset().y(),
                          qMax(minimumContentOffset().y(), maximumContentOffset().y()));
    };
    if (animated) {
        // An animated scroll makes a single move to the target computed now, without measuring
        // rows on the way.
        if (auto y = targetY())
            setContentOffset(QPointF(contentOffset().x(), clamped(*y)), true);
        return;
    }
    // Rows measured on the way in may move the target; a few rounds settle it.
    for (int round = 0; round < 4; ++round) {
        const auto y = targetY();
        // Rounds stop once the clamped target equals the current offset.
        if (!y || qFuzzyCompare(clamped(*y) + 1, contentOffset().y() + 1))
            break;
        setContentOffset(QPointF(contentOffset().x(), clamped(*y)));
        layoutContent();
    }
}

// ---- editing

void TableView::reloadRows(const QList<IndexPath>& indexPaths) {
    for (const IndexPath& ip : indexPaths) {
        const std::size_t i = itemIndex(Kind::Row, ip);
        if (i >= m_items.size())
            continue;
        if (m_swipeRow == ip)
            closeActions(false);
        for (Shown& s : m_shown)
            if (s.kind == Kind::Row && s.indexPath == ip)
                recycle(s);
        // The reloaded row goes back to an estimate, so the next layout measures it again.
        m_items[i].exact = m_items[i].measured = false;
        m_items[i].height = estimateFor(m_items[i]);
    }
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return !s.widget; }),
                  m_shown.end());
    computePositions();
    layoutContent();
}

void TableView::insertRows(const QList<IndexPath>& indexPaths) {
    closeActions(false);
    QList<IndexPath> sorted = indexPaths;
    // Paths are applied in ascending order, so each one refers to the table as it stands after the
    // earlier inserts.
    std::sort(sorted.begin(), sorted.end());
    for (const IndexPath& ip : sorted) {
        // A row equal to the section's count is allowed and appends at the end.
        if (ip.section < 0 || ip.section >= int(m_sections.size()) || ip.row < 0 ||
            ip.row > m_sections[ip.section])
            continue;
        // Shown rows at or after the insertion point move down by one, so they keep matching their
        // items.
        for (Shown& s : m_shown)
            if (s.kind == Kind::Row && s.indexPath.section == ip.section && s.indexPath.row >= ip.row)
                ++s.indexPath.row;
        const std::size_t at = m_sectionStart[ip.section] + 1 + ip.row;
        Item item{Kind::Row, ip.section, ip.row};
        item.height = estimateFor(item);
        m_items.insert(m_items.begin() + std::ptrdiff_t(at), item);
        ++m_sections[ip.section];
        for (std::size_t s = ip.section + 1; s < m_sectionStart.size(); ++s)
            ++m_sectionStart[s];
        // Later rows in the section are renumbered. The loop stops at the next section's header.
        for (std::size_t j = at + 1; j < m_items.size() && m_items[j].section == ip.section; ++j)
            if (m_items[j].kind == Kind::Row)
                ++m_items[j].row;
    }
    // Every section's count must now match the source. Any mismatch, or no source at all, falls
    // back to a full reload.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        if (!m_dataSource || m_dataSource->numberOfRows(this, s) != m_sections[s]) {
            platform::log(
                QStringLiteral("TableView: the rows inserted do not match the data source; reloading"));
            return reloadData();
        }
    }
    computePositions();
    layoutContent();
}

void TableView::deleteRows(const QList<IndexPath>& indexPaths) {
    closeActions(false);
    QList<IndexPath> sorted = indexPaths;
    // Paths are applied in descending order, so removing a row never shifts the paths still
    // waiting to be removed.
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (const IndexPath& ip : sorted) {
        const std::size_t at = itemIndex(Kind::Row, ip);
        if (at >= m_items.size())
            continue;
        for (Shown& s : m_shown) {
            if (s.kind != Kind::Row || s.indexPath.section != ip.section)
                continue;
            if (s.indexPath.row == ip.row)
                recycle(s);
            else if (s.indexPath.row > ip.row)
                --s.indexPath.row;
        }
        m_items.erase(m_items.begin() + std::ptrdiff_t(at));
        --m_sections[ip.section];
        for (std::size_t s = ip.section + 1; s < m_sectionStart.size(); ++s)
            --m_sectionStart[s];
        for (std::size_t j = at; j < m_items.size() && m_items[j].section == ip.section; ++j)
            if (m_items[j].kind == Kind::Row)
                --m_items[j].row;
    }
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return !s.widget; }),
                  m_shown.end());
    for (int s = 0; s < int(m_sections.size()); ++s) {
        if (!m_dataSource || m_dataSource->numberOfRows(this, s) != m_sections[s]) {
            platform::log(
                QStringLiteral("TableView: the rows deleted do not match the data source; reloading"));
            return reloadData();
        }
    }
    computePositions();
    layoutContent();
}

QList<RowAction> TableView::rowActions(const IndexPath& indexPath) {
    // Only rows the source allows to be edited get actions. If the delegate offers none, a single
    // destructive Delete action calls commitDelete.
    if (!m_dataSource || itemIndex(Kind::Row, indexPath) >= m_items.size() ||
        !m_dataSource->canEditRow(this, indexPath))
        return {};
    QList<RowAction> actions =
        m_delegate ? m_delegate->editActionsForRow(this, indexPath) : QList<RowAction>();
    if (actions.isEmpty()) {
        RowAction remove;
        remove.style = RowAction::Style::Destructive;
        remove.title = QStringLiteral("Delete");
        remove.handler = [this](const IndexPath& ip) {
            if (m_dataSource)
                m_dataSource->commitDelete(this, ip);
        };
        actions.append(remove);
    }
    return actions;
}

bool TableView::gestureRecognizerShouldBegin(GestureRecognizer* recognizer) {
    if (recognizer != m_swipe)
        return true;
    // The press is in viewport coordinates, and adding the content offset turns it into content
    // coordinates.
    const QPointF press = m_swipe->pressLocation() + contentOffset();
    const auto ip = indexPathForRow(press);
    // While a strip is open, a swipe can begin only on that strip's row.
    if (m_actionStrip)
        return ip && ip == m_swipeRow; // an open row can be swiped shut
    return ip && !rowActions(*ip).isEmpty();
}

void TableView::onSwipe() {
    using S = GestureRecognizer::State;
    const S state = m_swipe->state();
    if (state == S::Possible || state == S::Failed)
        return;
    if (state == S::Began) {
        const auto ip = indexPathForRow(m_swipe->pressLocation() + contentOffset());
        if (!ip)
            return;
        // The strip is built once, when the swipe begins, and later states slide the cell over it.
        if (!m_actionStrip) {
            m_swipeRow = ip;
            m_revealed = 0;
            const QList<RowAction> actions = rowActions(*ip);
            auto* strip = new QWidget(viewport());
            strip->setObjectName(QStringLiteral("rowActions"));
            auto* layout = new QHBoxLayout(strip);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            int width = 0;
            for (const RowAction& action : actions) {
                auto* b = new QPushButton(action.title, strip);
                b->setObjectName(QStringLiteral("rowAction"));
                b->setFlat(true);
                b->setFocusPolicy(Qt::NoFocus);
                b->setFont(Font::system(15, Font::Weight::Medium));
                const Color bg = action.backgroundColor.isValid()
                                     ? action.backgroundColor
                                     : Color::system(action.style == RowAction::Style::Destructive
                                                         ? SystemColor::SystemRed
                                                         : SystemColor::SystemGray);
                setBackgroundColor(b, bg);
                setTextColor(b, Color(Qt::white));
                // A style sheet draws the button's own panel over the palette: the colours go in it, and
                // the button is as tall as the row.
                const QColor fill = bg.resolved(this);
                b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0 14px; color: white; "
                                                "background-color: rgba(%1, %2, %3, %4); }")
                                     .arg(fill.red())
                                     .arg(fill.green())
                                     .arg(fill.blue())
                                     .arg(fill.alpha()));
                b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
                // Each button is at least 74 wide, and the strip's width is the sum of its
                // buttons.
                const int w = qMax(74, b->sizeHint().width());
                b->setFixedWidth(w);
                width += w;
                connect(b, &QPushButton::clicked, this, [this, handler = action.handler] {
                    const std::optional<IndexPath> row = m_swipeRow;
                    closeActions(false);
                    if (handler && row)
                        handler(*row);
                });
                layout->addWidget(b);
            }
            // The strip's height is set later, when placeFixedViews gives it the row's height.
            strip->resize(width, 0);
            m_actionStrip = strip;
            if (TableViewCell* cell = cellForRow(*ip))
                strip->stackUnder(cell);
            strip->show();
            placeFixedViews();
        }
        return;
    }
    if (!m_actionStrip || !m_swipeRow)
        return;
    TableViewCell* cell = cellForRow(*m_swipeRow);
    const qreal stripWidth = m_actionStrip->width();
    const qreal start = m_revealed;
    // The offset is clamped between fully open and closed. With a 148-wide strip, a drag of −200
    // gives −148, and any drag to the right gives 0.
    const qreal dx = std::clamp<qreal>(start + m_swipe->translation().x(), -stripWidth, 0);
    if (state == S::Changed) {
        if (cell)
            cell->move(int(dx), cell->y());
        return;
    }
    // A release more than 40 to the left snaps fully open. A release at −30 falls through and
    // closes.
    if (state == S::Ended && dx < -kRevealThreshold) {
        m_revealed = -stripWidth;
        if (cell)
            cell->move(int(m_revealed), cell->y());
        return;
    }
    closeActions(true);
}

void TableView::closeActions(bool animated) {
    if (!m_actionStrip)
        return;
    // The table's state is cleared before the animation, so layout and new swipes see no open row.
    // The QPointers guard against the cell or strip being destroyed mid-animation.
    QPointer<TableViewCell> cell = m_swipeRow ? cellForRow(*m_swipeRow) : nullptr;
    QPointer<QWidget> strip = m_actionStrip;
    m_actionStrip = nullptr;
    m_swipeRow.reset();
    const qreal from = cell ? cell->x() : 0;
    m_revealed = 0;
    Animation::run(
        this, Animation::kFadeMs, animated,
        [cell, from](qreal t) {
            // The cell slides from where it was back to x 0 as t goes from 0 to 1.
            if (cell)
                cell->move(int(from * (1 - t)), cell->y());
        },
        [strip] {
            if (strip)
                strip->deleteLater();
        });
}

// ---- taps

bool TableView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        // layoutContent does nothing while the table is hidden, so showing it triggers the first
        // real layout.
        layoutContent();
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // A press outside an open strip only closes it, and the press is consumed.
        if (m_actionStrip && !m_actionStrip->geometry().contains(me->position().toPoint())) {
            closeActions(true);
            return true;
        }
        if (const auto ip = indexPathForRow(me->position() + contentOffset())) {
            m_pressed = cellForRow(*ip);
            if (m_pressed)
                m_pressed->setHighlighted(true);
        }
        // Presses and releases are consumed here and never reach ScrollView::viewportEvent.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        QPointer<TableViewCell> cell = m_pressed;
        m_pressed = nullptr;
        if (!cell)
            return true;
        cell->setHighlighted(false);
        // A row is selected only when the release lands inside the pressed cell's viewport
        // rectangle.
        if (cell->geometry().contains(me->position().toPoint()))
            selectAt(me->position().toPoint());
        return true;
    }
    default:
        break;
    }
    return ScrollView::viewportEvent(event);
}

void TableView::selectAt(QPoint viewportPos) {
    // The viewport point is turned into content coordinates. Nothing happens without a delegate or
    // when the point is not on a row.
    const auto ip = indexPathForRow(QPointF(viewportPos) + contentOffset());
    if (!ip || !m_delegate)
        return;
    TableViewCell* cell = cellForRow(*ip);
    if (cell && cell->selectionStyle() == TableViewCell::SelectionStyle::None) {
        m_delegate->didSelectRow(this, *ip);
        return;
    }
    m_delegate->didSelectRow(this, *ip);
}

} // namespace platform::ui
