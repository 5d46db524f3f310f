#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/UI/SwipeTabBar.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>
#include <QStringList>

class QKLayoutConstraint;

namespace platform::ads {
class BannerView;
}

// The tips screen: two swipe tabs of half the screen width each, the tip theory and the practical-test
// guide, and a banner at the bottom.
class QRVTipMasterViewController : public QKViewController,
                                   public QRVFlowNavigationHandleable,
                                   private platform::ui::SwipeTabBar::Delegate {
    Q_OBJECT
public:
    enum class Tab { theory = 0, practice = 1 };

    QRVTipMasterViewController();
    ~QRVTipMasterViewController() override;

    QWidget* viewSwipeTabBarContainer = nullptr;
    platform::ads::BannerView* adBannerView = nullptr;
    QKLayoutConstraint* constraintAdBannerViewHeight = nullptr;

    // Made when the view loads; a child screen of this one.
    platform::ui::SwipeTabBar* swipeTabBar() const { return m_swipeTabBar; }
    // The tab titles, in tab order.
    static QStringList tabTitles();

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;
    void setUpUIOnViewWillAppear() override;
    // Closes the screen by the way it was shown.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<platform::ui::ViewController> swipeTabBarPage(platform::ui::SwipeTabBar* tabBar,
                                                                  int index) override;

    QPointer<platform::ui::SwipeTabBar> m_swipeTabBar;
};
