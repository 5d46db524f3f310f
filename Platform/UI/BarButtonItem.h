#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace platform::ui {

// One button of a navigation bar: a title, an image, a system symbol or a view of the screen's own.
struct BarButtonItem {
    enum class SystemItem { None, Done, Cancel, Close, Reply, Add };

    QString title;
    QIcon image;
    SystemItem systemItem = SystemItem::None;
    // A custom view belongs to the navigation item it is set on; the bar only shows it.
    QPointer<QWidget> customView;
    std::function<void()> action;
    bool enabled = true;

    static BarButtonItem titled(const QString& title, std::function<void()> action) {
        BarButtonItem item;
        item.title = title;
        item.action = std::move(action);
        return item;
    }
    static BarButtonItem system(SystemItem systemItem, std::function<void()> action) {
        BarButtonItem item;
        item.systemItem = systemItem;
        item.action = std::move(action);
        return item;
    }
    static BarButtonItem custom(QWidget* view) {
        BarButtonItem item;
        item.customView = view;
        return item;
    }
};

} // namespace platform::ui
