#pragma once

#include "CustomUI/View/QRVSwipeTabMasterViewController.h"

#include <memory>
#include <vector>

class QRVLawCommonCategory;

// The traffic-law penalties: one swipe tab per law category, in the categories' sort order and titled with
// their names as stored, each page the penalties of its category. The categories are read once, when the
// view loads.
class QRVLawMasterViewController : public QRVSwipeTabMasterViewController {
    Q_OBJECT
public:
    QRVLawMasterViewController();
    ~QRVLawMasterViewController() override;

    std::vector<std::shared_ptr<QRVLawCommonCategory>> lawCommonCategoies;

    void setUpUIOnViewDidLoad() override;

private:
    std::unique_ptr<platform::ui::ViewController> swipeTabBarPage(platform::ui::SwipeTabBar* tabBar,
                                                                  int index) override;
};
