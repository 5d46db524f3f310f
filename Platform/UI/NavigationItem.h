#pragma once

#include "Platform/UI/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>

namespace platform::ui {

// What a screen puts in the navigation bar while it is on top: a title (its own title unless set here), a
// back button for the screen below, and buttons on either side.
class NavigationItem : public QObject {
    Q_OBJECT
public:
    explicit NavigationItem(QObject* owner);
    ~NavigationItem() override;

    // Empty: the screen's title.
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // A view shown in place of the title; it belongs to the item.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    const QList<BarButtonItem>& leftBarButtonItems() const { return m_left; }
    void setLeftBarButtonItems(const QList<BarButtonItem>& items);
    const QList<BarButtonItem>& rightBarButtonItems() const { return m_right; }
    void setRightBarButtonItems(const QList<BarButtonItem>& items);
    void setLeftBarButtonItem(const BarButtonItem& item) { setLeftBarButtonItems({item}); }
    void setRightBarButtonItem(const BarButtonItem& item) { setRightBarButtonItems({item}); }

    // Whether the title shows large under the bar, when the bar prefers large titles.
    enum class LargeTitleDisplayMode { Automatic, Always, Never };
    LargeTitleDisplayMode largeTitleDisplayMode() const { return m_largeTitleMode; }
    void setLargeTitleDisplayMode(LargeTitleDisplayMode mode);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

    // The bar borrows the item's views while it shows them and gives them back here.
    void takeBack(QWidget* view);

signals:
    void changed();

private:
    void adopt(QWidget* view);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem> m_left;
    QList<BarButtonItem> m_right;
    bool m_hidesBackButton = false;
    LargeTitleDisplayMode m_largeTitleMode = LargeTitleDisplayMode::Automatic;
    QPointer<QWidget> m_shelf; // hidden parent of the item's views while no bar shows them
};

} // namespace platform::ui
