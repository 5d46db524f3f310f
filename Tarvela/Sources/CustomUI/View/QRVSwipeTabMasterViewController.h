#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/UI/SwipeTabBar.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

class QVBoxLayout;

// What the screens made of swipe tabs (law, signs, tips) share: a column whose stretching part holds the
// tab bar, the navigation bar shown and kept on swipes, no large title, and the pop-back gesture giving way
// to the page swipes. A screen makes its tab bar (embedSwipeTabBar) when its view loads and gives each tab's
// page.
class QRVSwipeTabMasterViewController : public QKViewController,
                                        public QRVFlowNavigationHandleable,
                                        private platform::ui::SwipeTabBar::Delegate {
    Q_OBJECT
public:
    ~QRVSwipeTabMasterViewController() override;

    QWidget* viewSwipeTabBarContainer = nullptr;

    // Made when the view loads; a child screen of this one.
    platform::ui::SwipeTabBar* swipeTabBar() const { return m_swipeTabBar; }

    void setUpHeaderFooterBarsStatus() override;

protected:
    QRVSwipeTabMasterViewController();

    // The column with the container; a screen adds what goes above or below it.
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

    QVBoxLayout* column() const { return m_column; }
    // The strip's background and the indicator in the app's blue; the rest is each screen's own.
    static platform::ui::SwipeTabBar::Style swipeTabBarStyle();
    // The tab bar of the titles, in the container; the screen is its delegate.
    void embedSwipeTabBar(const QStringList& titles, const platform::ui::SwipeTabBar::Style& style);

private:
    QVBoxLayout* m_column = nullptr;
    QPointer<platform::ui::SwipeTabBar> m_swipeTabBar;
};
