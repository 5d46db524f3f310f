#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Platform/UI/SwipeTabBar.h"
#include "QKKit/Base/QKViewController.h"

#include <QPointer>

#include <memory>
#include <vector>

class QRVLawCommonCategory;

// The traffic-law penalties: one swipe tab per law category, in the categories' sort order and titled with
// their names as stored, each page the penalties of its category. The categories are read once, when the
// view loads.
class QRVLawMasterViewController : public QKViewController,
                                   public QRVFlowNavigationHandleable,
                                   private platform::ui::SwipeTabBar::Delegate {
    Q_OBJECT
public:
    QRVLawMasterViewController();
    ~QRVLawMasterViewController() override;

    QWidget* viewSwipeTabBarContainer = nullptr;
    std::vector<std::shared_ptr<QRVLawCommonCategory>> lawCommonCategoies;

    // Made when the view loads; a child screen of this one.
    platform::ui::SwipeTabBar* swipeTabBar() const { return m_swipeTabBar; }

    void setUpUIOnViewDidLoad() override;
    void setUpHeaderFooterBarsStatus() override;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    std::unique_ptr<platform::ui::ViewController> swipeTabBarPage(platform::ui::SwipeTabBar* tabBar,
                                                                  int index) override;

    QPointer<platform::ui::SwipeTabBar> m_swipeTabBar;
};
