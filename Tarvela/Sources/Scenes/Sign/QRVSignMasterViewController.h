#pragma once

#include "CustomUI/View/QRVSwipeTabMasterViewController.h"

#include <QStringList>

#include <memory>

class QKLayoutConstraint;
class QRVQuestion;
class QRVSignImageView;

namespace platform::ads {
class BannerView;
}

// The traffic-sign browser: one swipe tab per sign group, in the groups' order, each page the list of its
// signs; optionally the picture of the question it was opened from above the tabs, and a banner at the
// bottom.
class QRVSignMasterViewController : public QRVSwipeTabMasterViewController {
    Q_OBJECT
public:
    static constexpr qreal kQuestionImageHeight = 100;
    static constexpr qreal kBannerPadding = 8;

    QRVSignMasterViewController();
    ~QRVSignMasterViewController() override;

    // Set by the opener before the view loads; none shows the groups without a question on top.
    std::shared_ptr<QRVQuestion> referenceQuestion;

    QRVSignImageView* imgQuestionImage = nullptr;
    QKLayoutConstraint* constraintQuestionImageHeight = nullptr;
    QWidget* adBannerContainerView = nullptr;
    platform::ads::BannerView* adBannerView = nullptr;

    // The group titles as the tabs show them.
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
