/*
 * Keeps cells only for the items the layout places in the visible rectangle, and moves the rest
 * into queues keyed by reuse identifier. A reload or an invalidation only sets flags and asks for
 * a pass. layoutContent, the scroll view's hook, calls prepareIfNeeded, which re-reads the item
 * counts from the data source before the layout prepares, because the flow layout reads those
 * counts back. It then matches cells to the wanted index paths. Cells come from the data source,
 * usually through dequeueReusableCell. The delegate hears of cells appearing and disappearing, of
 * scrolling and of taps, which are handled on the viewport.
 */
#include "Platform/UI/CollectionView.h"

#include "Platform/Foundation/Log.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/CollectionViewDataSource.h"
#include "Platform/UI/CollectionViewDelegate.h"
#include "Platform/UI/CollectionViewLayout.h"

#include <QMouseEvent>

#include <algorithm>

namespace platform::ui {

CollectionView::CollectionView(std::unique_ptr<CollectionViewLayout> layout, QWidget* parent)
    : ScrollView(parent) {
    setObjectName(QStringLiteral("collectionView"));
    setCollectionViewLayout(std::move(layout));
    // The scroll view's signals are forwarded to the delegate, which takes the collection view in
    // place of a signal connection.
    connect(this, &ScrollView::didScroll, this, [this] {
        if (m_delegate)
            m_delegate->scrollViewDidScroll(this);
    });
    connect(this, &ScrollView::didEndDecelerating, this, [this] {
        if (m_delegate)
            m_delegate->scrollViewDidEndDecelerating(this);
    });
}

// The delegate is cleared and the cells are destroyed here, while the viewport that parents them
// still exists.
CollectionView::~CollectionView() {
    m_delegate = nullptr;
    m_shown.clear();
    m_reuse.clear();
}

// The old layout loses its back pointer before the assignment destroys it, and the new one gets it
// before invalidateLayout has it prepare.
void CollectionView::setCollectionViewLayout(std::unique_ptr<CollectionViewLayout> layout) {
    if (m_layout)
        m_layout->m_collectionView = nullptr;
    m_layout = std::move(layout);
    if (m_layout)
        m_layout->m_collectionView = this;
    invalidateLayout();
}

void CollectionView::setDataSource(CollectionViewDataSource* dataSource) {
    m_dataSource = dataSource;
    reloadData();
}

// The flow layout asks the delegate for item sizes, so a new delegate means preparing again.
void CollectionView::setDelegate(CollectionViewDelegate* delegate) {
    m_delegate = delegate;
    invalidateLayout();
}

void CollectionView::registerCell(const QString& identifier, CellFactory factory) {
    m_factories[identifier] = std::move(factory);
}

std::unique_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const QString& identifier,
                                                                        const IndexPath&) {
    // Queues are used last in, first out, and a queued cell gets prepareForReuse before the data
    // source configures it again.
    auto queue = m_reuse.find(identifier);
    if (queue != m_reuse.end() && !queue->second.empty()) {
        std::unique_ptr<CollectionViewCell> cell = std::move(queue->second.back());
        queue->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = m_factories.find(identifier);
    if (factory == m_factories.end() || !factory->second) {
        platform::log(QStringLiteral("CollectionView: no cell registered as \"%1\"").arg(identifier));
        return nullptr;
    }
    std::unique_ptr<CollectionViewCell> cell = factory->second();
    // A factory cell with no identifier of its own takes the registered one, so recycle can queue
    // it instead of deleting it.
    if (cell && cell->reuseIdentifier().isEmpty())
        cell->setReuseIdentifier(identifier);
    return cell;
}

void CollectionView::reloadData() {
    m_needsReload = true;
    m_needsPrepare = true;
    layoutContent();
}

void CollectionView::invalidateLayout() {
    m_needsPrepare = true;
    layoutContent();
}

int CollectionView::numberOfItems(int section) const {
    // A section out of range, negative included, counts as empty.
    return section >= 0 && section < int(m_counts.size()) ? m_counts[section] : 0;
}

// Cells without a reuse identifier cannot be queued, so they are released from the unique_ptr and
// deleted later. Others stay hidden under the viewport in their queue.
void CollectionView::recycle(Shown& shown) {
    if (!shown.cell)
        return;
    if (m_delegate)
        m_delegate->didEndDisplayingCell(this, shown.cell.get(), shown.indexPath);
    shown.cell->hide();
    shown.cell->setHighlighted(false);
    const QString identifier = shown.cell->reuseIdentifier();
    if (identifier.isEmpty())
        shown.cell.release()->deleteLater();
    else
        m_reuse[identifier].push_back(std::move(shown.cell));
}

void CollectionView::prepareIfNeeded() {
    // A reload drops every shown cell (the delegate hears of each), then re-reads the counts, with
    // negative answers taken as zero.
    if (m_needsReload) {
        m_needsReload = false;
        for (Shown& s : m_shown)
            recycle(s);
        m_shown.clear();
        m_counts.clear();
        if (m_dataSource) {
            const int sections = qMax(0, m_dataSource->numberOfSections(this));
            for (int s = 0; s < sections; ++s)
                m_counts.push_back(qMax(0, m_dataSource->numberOfItems(this, s)));
        }
    }
    // The counts are read before the layout prepares because the flow layout's prepare reads
    // numberOfSections and numberOfItems from here.
    if (m_needsPrepare && m_layout) {
        m_needsPrepare = false;
        m_layout->prepare();
        setContentSize(m_layout->collectionViewContentSize());
    }
}

void CollectionView::layoutContent() {
    // m_laying stops re-entry from a data source or delegate callback during the pass. Hidden
    // views do no work, and the Show event lays them out later.
    if (m_laying || !isVisible())
        return;
    m_laying = true;
    prepareIfNeeded();
    const QRectF visible = visibleContentRect();
    QList<LayoutAttributes> wanted;
    // Attributes whose index path lies past the current counts are dropped, so a layout that is
    // out of date cannot ask for items that no longer exist.
    if (m_layout)
        for (const LayoutAttributes& a : m_layout->layoutAttributesForElements(visible))
            if (a.indexPath.section < int(m_counts.size()) && a.indexPath.row < m_counts[a.indexPath.section])
                wanted.append(a);
    auto isWanted = [&wanted](const IndexPath& ip) {
        return std::any_of(wanted.begin(), wanted.end(),
                           [&ip](const LayoutAttributes& a) { return a.indexPath == ip; });
    };
    // Cells leaving view are recycled first, so the queues can feed the cellForItem calls below.
    // Emptied entries are then erased.
    for (Shown& s : m_shown)
        if (!isWanted(s.indexPath))
            recycle(s);
    m_shown.erase(std::remove_if(m_shown.begin(), m_shown.end(), [](const Shown& s) { return !s.cell; }),
                  m_shown.end());
    for (const LayoutAttributes& a : wanted) {
        CollectionViewCell* cell = cellForItem(a.indexPath);
        // An item already shown keeps its cell and is only repositioned. Only new items go to the
        // data source, and willDisplayCell comes after parenting and before geometry.
        if (!cell && m_dataSource) {
            std::unique_ptr<CollectionViewCell> made = m_dataSource->cellForItem(this, a.indexPath);
            if (!made)
                continue;
            made->m_collectionView = this;
            made->setParent(viewport());
            cell = made.get();
            m_shown.push_back({a.indexPath, std::move(made)});
            if (m_delegate)
                m_delegate->willDisplayCell(this, cell, a.indexPath);
        }
        if (!cell)
            continue;
        // Frames are in content coordinates, and cells sit in the viewport, so the visible
        // rectangle's corner is subtracted. For example, a frame at y 300 with the view scrolled
        // to 250 lands at y 50.
        cell->setGeometry(a.frame.translated(-visible.topLeft()).toRect());
        cell->show();
    }
    m_laying = false;
}

QPointF CollectionView::targetContentOffset(QPointF proposed, QPointF velocity) const {
    return m_layout ? m_layout->targetContentOffset(proposed, velocity) : proposed;
}

CollectionViewCell* CollectionView::cellForItem(const IndexPath& indexPath) const {
    for (const Shown& s : m_shown)
        if (s.indexPath == indexPath)
            return s.cell.get();
    return nullptr;
}

// m_shown is kept in the order cells were made, so the visible lists are sorted by index path.
QList<CollectionViewCell*> CollectionView::visibleCells() const {
    std::vector<const Shown*> sorted;
    for (const Shown& s : m_shown)
        sorted.push_back(&s);
    std::sort(sorted.begin(), sorted.end(),
              [](const Shown* a, const Shown* b) { return a->indexPath < b->indexPath; });
    QList<CollectionViewCell*> cells;
    for (const Shown* s : sorted)
        cells.append(s->cell.get());
    return cells;
}

QList<IndexPath> CollectionView::indexPathsForVisibleItems() const {
    QList<IndexPath> paths;
    for (const Shown& s : m_shown)
        paths.append(s.indexPath);
    std::sort(paths.begin(), paths.end());
    return paths;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell) const {
    for (const Shown& s : m_shown)
        if (s.cell.get() == cell)
            return s.indexPath;
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItem(QPointF point) const {
    if (!m_layout)
        return std::nullopt;
    // The layout is asked for a 1×1 rectangle at the point, then each frame is checked for
    // containing the point itself.
    for (const LayoutAttributes& a : m_layout->layoutAttributesForElements(QRectF(point, QSizeF(1, 1))))
        if (a.frame.contains(point))
            return a.indexPath;
    return std::nullopt;
}

void CollectionView::scrollToItem(const IndexPath& indexPath, ScrollPosition position, bool animated) {
    // Preparing first makes the item's frame current even when no pass has run since a reload.
    prepareIfNeeded();
    if (!m_layout)
        return;
    const auto a = m_layout->layoutAttributesForItem(indexPath);
    if (!a)
        return;
    // The axis is taken as horizontal when the content is wider than the viewport, else vertical.
    const bool horizontal = contentSize().width() > viewport()->width();
    const QRectF f = a->frame;
    const QSizeF vp = viewport()->size();
    QPointF target = contentOffset();
    qreal& t = horizontal ? target.rx() : target.ry();
    const qreal start = horizontal ? f.left() : f.top();
    const qreal length = horizontal ? f.width() : f.height();
    const qreal room = horizontal ? vp.width() : vp.height();
    // With a frame at 300 of length 50, a room of 200 and an offset of 0: Start gives 300, Center
    // gives 300 − 75 = 225, End gives 300 + 50 − 200 = 150. None also gives 150, because the
    // item's end (350) is past the visible end (200). None leaves an item that is already fully
    // visible where it is.
    switch (position) {
    case ScrollPosition::Start:
        t = start;
        break;
    case ScrollPosition::Center:
        t = start - (room - length) / 2;
        break;
    case ScrollPosition::End:
        t = start + length - room;
        break;
    case ScrollPosition::None:
        if (start < t)
            t = start;
        else if (start + length > t + room)
            t = start + length - room;
        break;
    }
    const QPointF lo = minimumContentOffset();
    const QPointF hi = maximumContentOffset();
    // The upper bound is raised to at least the lower one, since std::clamp needs lo ≤ hi and
    // content smaller than the viewport would give a maximum below the minimum.
    target = QPointF(std::clamp(target.x(), lo.x(), std::max(lo.x(), hi.x())),
                     std::clamp(target.y(), lo.y(), std::max(lo.y(), hi.y())));
    setContentOffset(target, animated);
}

// The count covers the cells shown and those waiting in queues, but not cells handed out by
// dequeueReusableCell and never shown.
int CollectionView::liveCellCount() const {
    int count = int(m_shown.size());
    for (const auto& [identifier, queue] : m_reuse)
        count += int(queue.size());
    return count;
}

bool CollectionView::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        layoutContent();
        break;
    case QEvent::Resize:
        // A new viewport size only marks the layout for preparing again, since flow line lengths
        // depend on it.
        m_needsPrepare = true;
        break;
    case QEvent::MouseButtonPress: {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() != Qt::LeftButton)
            break;
        // The press position is in viewport coordinates, so the content offset is added to get the
        // layout's coordinates. Left presses are consumed, so the scroll view's handler does not
        // see them.
        if (const auto ip = indexPathForItem(me->position() + contentOffset())) {
            m_pressed = cellForItem(*ip);
            if (m_pressed)
                m_pressed->setHighlighted(true);
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* me = static_cast<QMouseEvent*>(event);
        // The pressed cell may have been recycled and deleted since the press, hence the guarded
        // pointer. Selection needs the cell still shown and the release inside its viewport
        // geometry.
        QPointer<CollectionViewCell> cell = m_pressed;
        m_pressed = nullptr;
        if (!cell)
            return true;
        cell->setHighlighted(false);
        const auto ip = indexPathForCell(cell);
        if (ip && cell->geometry().contains(me->position().toPoint()) && m_delegate)
            m_delegate->didSelectItem(this, *ip);
        return true;
    }
    default:
        break;
    }
    return ScrollView::viewportEvent(event);
}

} // namespace platform::ui
