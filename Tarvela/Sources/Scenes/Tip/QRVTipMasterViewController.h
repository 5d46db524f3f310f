#pragma once

#include "CustomUI/View/QRVSwipeTabMasterViewController.h"

#include <QStringList>

class QKLayoutConstraint;

namespace platform::ads {
class BannerView;
}

// The tips screen: two swipe tabs of half the screen width each, the tip theory and the practical-test
// guide, and a banner at the bottom.
class QRVTipMasterViewController : public QRVSwipeTabMasterViewController {
    Q_OBJECT
public:
    enum class Tab { theory = 0, practice = 1 };

    QRVTipMasterViewController();
    ~QRVTipMasterViewController() override;

    platform::ads::BannerView* adBannerView = nullptr;
    QKLayoutConstraint* constraintAdBannerViewHeight = nullptr;

    // The tab titles, in tab order.
    static QStringList tabTitles();

    void setUpUIOnViewDidLoad() override;
    void setUpUIOnViewWillAppear() override;
    // Closes the screen by the way it was shown.
    void btnBackTouchUpInside();

protected:
    std::unique_ptr<QWidget> loadView() override;

private:
    std::unique_ptr<platform::ui::ViewController> swipeTabBarPage(platform::ui::SwipeTabBar* tabBar,
                                                                  int index) override;
};
