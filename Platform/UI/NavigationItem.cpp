/*
 * Holds what a screen shows in the navigation bar. Each setter stores its value and emits
 * changed() so a bar can refresh, with the scalar setters skipping values that are unchanged.
 * Views handed to the item are parented to a hidden shelf widget made on first need. takeBack
 * returns views a bar borrowed to that shelf, and the destructor deletes the shelf with whatever
 * views are still on it.
 */
#include "Platform/UI/NavigationItem.h"

#include <QWidget>

namespace platform::ui {

NavigationItem::NavigationItem(QObject* owner) : QObject(owner) {}

NavigationItem::~NavigationItem() {
    // Deleting the shelf also deletes every view still parented to it; a view parented elsewhere
    // at that moment is not deleted here.
    delete m_shelf;
}

void NavigationItem::setTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    emit changed();
}

void NavigationItem::setTitleView(QWidget* view) {
    if (m_titleView == view)
        return;
    // The previous title view is destroyed before the new one is adopted.
    delete m_titleView;
    m_titleView = view;
    adopt(view);
    emit changed();
}

void NavigationItem::setLeftBarButtonItems(const QList<BarButtonItem>& items) {
    // The whole list is replaced and changed() is emitted even when the items are equal.
    m_left = items;
    for (const BarButtonItem& item : items)
        adopt(item.customView);
    emit changed();
}

void NavigationItem::setRightBarButtonItems(const QList<BarButtonItem>& items) {
    m_right = items;
    for (const BarButtonItem& item : items)
        adopt(item.customView);
    emit changed();
}

void NavigationItem::setHidesBackButton(bool hides) {
    if (m_hidesBackButton == hides)
        return;
    m_hidesBackButton = hides;
    emit changed();
}

void NavigationItem::setLargeTitleDisplayMode(LargeTitleDisplayMode mode) {
    if (m_largeTitleMode == mode)
        return;
    m_largeTitleMode = mode;
    emit changed();
}

void NavigationItem::takeBack(QWidget* view) {
    if (view)
        adopt(view);
}

void NavigationItem::adopt(QWidget* view) {
    if (!view)
        return;
    // The shelf has no parent and is hidden, so adopted views stay off screen and the item alone
    // owns it.
    if (!m_shelf) {
        m_shelf = new QWidget;
        m_shelf->hide();
    }
    if (view->parentWidget() != m_shelf)
        view->setParent(m_shelf);
}

} // namespace platform::ui
