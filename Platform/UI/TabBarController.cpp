/*
 * Hosts child screens as tabs: a content widget holds the selected child's view, and a TabBar
 * along the bottom switches between tabs. setViewControllers takes ownership of the screens as
 * child controllers. loadView builds the content area and the bar and routes bar taps into
 * setSelectedIndex. A selection change wraps hiding the old view and showing the new one in
 * appearance transitions, but only while this controller has itself appeared. Tab titles and bar
 * visibility are rebuilt when a tab's item changes or a navigation tab's stack changes, and an
 * event filter on the root view redoes the layout on resize and show.
 */
#include "Platform/UI/TabBarController.h"

#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/Window.h"

#include <QEvent>

namespace platform::ui {

TabBarController::TabBarController(QObject* parent) : ViewController(parent) {}

std::unique_ptr<QWidget> TabBarController::loadView() {
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("tabBarView"));
    // Filtering the root view's events lets Resize and Show trigger layoutViews; nothing else lays
    // out the bar and the content.
    view->installEventFilter(this);
    m_content = new QWidget(view.get());
    m_bar = new TabBar(view.get());
    connect(m_bar, &TabBar::tapped, this, &TabBarController::setSelectedIndex);
    // Screens set before the view loaded skipped item building and showing, because
    // setViewControllers returns early in that case, so both happen here.
    rebuildItems();
    showSelected();
    return view;
}

TabBar* TabBarController::tabBar() {
    // This forces loadView, so the returned bar exists even if the view was never shown.
    loadViewIfNeeded();
    return m_bar;
}

void TabBarController::setViewControllers(std::vector<std::unique_ptr<ViewController>> screens) {
    // Both the on-screen state and the outgoing tab are read before anything is torn down. The
    // outgoing tab begins disappearing here and finishes inside the loop, just before it is
    // removed.
    const bool onScreen = isAppeared();
    ViewController* old = selectedViewController();
    if (old && onScreen)
        old->beginAppearanceTransition(false, false);
    for (const QPointer<ViewController>& tab : std::as_const(m_tabs)) {
        if (!tab)
            continue;
        if (onScreen && tab == old)
            tab->endAppearanceTransition();
        if (tab->isViewLoaded())
            tab->view()->hide();
        // takeChildViewController hands back ownership. The released controller is deleted later
        // through the event loop rather than on the spot.
        if (auto owned = takeChildViewController(tab))
            owned.release()->deleteLater();
    }
    m_tabs.clear();
    for (auto& s : screens) {
        if (!s)
            continue;
        ViewController* tab = addChildViewController(std::move(s));
        m_tabs.append(tab);
        connect(tab, &ViewController::tabBarItemChanged, this, &TabBarController::rebuildItems);
        if (auto* nav = qobject_cast<NavigationController*>(tab)) {
            connect(nav, &NavigationController::viewControllersChanged, this,
                    &TabBarController::updateBarVisibility);
            // A navigation tab with no title of its own borrows its first screen's title, so a
            // stack change must rebuild the items too.
            if (tab->tabBarItem().title.isEmpty())
                connect(nav, &NavigationController::viewControllersChanged, this,
                        &TabBarController::rebuildItems);
        }
    }
    // The first tab becomes selected, and an empty list selects nothing.
    m_selected = m_tabs.isEmpty() ? -1 : 0;
    if (!isViewLoaded())
        return;
    rebuildItems();
    showSelected();
    // The newly selected tab appears without animation, and only if this controller is on screen.
    if (ViewController* now = selectedViewController(); now && onScreen) {
        now->beginAppearanceTransition(true, false);
        now->endAppearanceTransition();
    }
}

QList<ViewController*> TabBarController::viewControllers() const {
    QList<ViewController*> list;
    for (const QPointer<ViewController>& tab : m_tabs)
        if (tab)
            list.append(tab);
    return list;
}

ViewController* TabBarController::selectedViewController() const {
    // A tab whose QPointer has gone null gives nullptr even when the index is in range.
    return m_selected >= 0 && m_selected < m_tabs.size() ? m_tabs[m_selected].data() : nullptr;
}

QList<ViewController*> TabBarController::childrenForAppearance() const {
    ViewController* selected = selectedViewController();
    // Appearance calls are forwarded only to the selected tab, and only once the view exists.
    if (!selected || !isViewLoaded())
        return {};
    return {selected};
}

void TabBarController::setSelectedIndex(int index) {
    // Reselecting the current tab or passing an index out of range does nothing and emits nothing.
    if (index < 0 || index >= m_tabs.size() || index == m_selected)
        return;
    ViewController* old = selectedViewController();
    const bool onScreen = isAppeared();
    m_selected = index;
    ViewController* now = selectedViewController();
    // Both transitions begin before the views are swapped and both end after it, so the two tabs'
    // callbacks bracket the same swap.
    if (onScreen) {
        if (old)
            old->beginAppearanceTransition(false, false);
        if (now)
            now->beginAppearanceTransition(true, false);
    }
    showSelected();
    // The old view is only hidden. It stays a child of the content area until it is selected again
    // or removed.
    if (old && old->isViewLoaded())
        old->view()->hide();
    if (onScreen) {
        if (old)
            old->endAppearanceTransition();
        if (now)
            now->endAppearanceTransition();
    }
    emit selectedIndexChanged(index);
}

void TabBarController::rebuildItems() {
    if (!m_bar)
        return;
    QList<TabBarItem> items;
    for (const QPointer<ViewController>& tab : std::as_const(m_tabs)) {
        // A destroyed tab still gets an empty item, so button indexes keep matching positions in
        // m_tabs.
        TabBarItem item = tab ? tab->tabBarItem() : TabBarItem();
        // As on the phone, a navigation controller's tab takes its first screen's title when it has none.
        if (item.title.isEmpty() && tab)
            item.title = tab->title();
        // The title is chosen in order: the item's own title, then the tab's title, then the title
        // of the first screen in a navigation stack.
        if (auto* nav = qobject_cast<NavigationController*>(tab.data());
            nav && item.title.isEmpty() && !nav->viewControllers().isEmpty())
            item.title = nav->viewControllers().first()->title();
        items.append(item);
    }
    m_bar->setItems(items);
    // setItems rebuilds the buttons with nothing selected, so the selection has to be applied
    // again.
    m_bar->setSelectedIndex(m_selected);
}

void TabBarController::showSelected() {
    if (!m_content)
        return;
    m_bar->setSelectedIndex(m_selected);
    if (ViewController* selected = selectedViewController()) {
        QWidget* v = selected->view();
        // The view is reparented into the content area each time its tab is selected and sized to
        // fill it.
        v->setParent(m_content);
        v->setGeometry(m_content->rect());
        v->show();
    }
    updateBarVisibility();
}

void TabBarController::updateBarVisibility() {
    // The bar hides if any screen in the selected navigation stack asks for it, not only the
    // topmost one.
    bool hidden = false;
    if (auto* nav = qobject_cast<NavigationController*>(selectedViewController()))
        for (ViewController* vc : nav->viewControllers())
            hidden = hidden || vc->hidesBottomBarWhenPushed();
    m_barHidden = hidden;
    if (m_bar)
        m_bar->setVisible(!hidden);
    layoutViews();
}

void TabBarController::layoutViews() {
    if (!m_bar || !m_content)
        return;
    QWidget* v = m_content->parentWidget();
    Window* w = window();
    // The bottom inset comes from the window's safe area, and is zero when there is no window.
    m_bar->setBottomInset(w ? int(w->safeAreaInsets().bottom()) : 0);
    const int barH = m_barHidden ? 0 : m_bar->barHeight();
    m_bar->setGeometry(0, v->height() - m_bar->barHeight(), v->width(), m_bar->barHeight());
    // The bar keeps its full height at the bottom even when hidden, while the content grows over
    // its space. With a view 800 high and an inset of 34, the bar is 83 high at y 717 and the
    // content is 717 high. When the bar is hidden, the content is 800 high.
    m_content->setGeometry(0, 0, v->width(), v->height() - barH);
    if (ViewController* selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->view()->setGeometry(m_content->rect());
}

bool TabBarController::eventFilter(QObject* watched, QEvent* event) {
    if (isViewLoaded() && watched == view() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        layoutViews();
    // Returning false passes every event on to the view as normal.
    return false;
}

} // namespace platform::ui
