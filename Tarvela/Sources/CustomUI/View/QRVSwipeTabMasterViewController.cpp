/*
 * Makes a base screen whose view is a zero-margin column around a stretching container for a swipe
 * tab bar. A subclass calls embedSwipeTabBar(), usually with swipeTabBarStyle(), to place the bar
 * as a child screen there; viewDidLoad() then makes the pop-back gesture give way to the bar's
 * page swipes.
 */
#include "CustomUI/View/QRVSwipeTabMasterViewController.h"

#include "Common/QRVColor.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"

#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVSwipeTabMasterViewController::QRVSwipeTabMasterViewController() = default;

QRVSwipeTabMasterViewController::~QRVSwipeTabMasterViewController() = default;

std::unique_ptr<QWidget> QRVSwipeTabMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    m_column = new QVBoxLayout(view.get());
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    viewSwipeTabBarContainer = new QWidget(view.get());
    viewSwipeTabBarContainer->setObjectName(QStringLiteral("viewSwipeTabBarContainer"));
    // Stretch 1 gives the container all the height left over by what subclasses add above or below
    // it in column().
    m_column->addWidget(viewSwipeTabBarContainer, 1);
    return view;
}

void QRVSwipeTabMasterViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    // Only a tab bar embedded before this base method runs gets the pop-back gesture tuned, so a
    // subclass embeds before calling it.
    if (m_swipeTabBar)
        QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(
            this, m_swipeTabBar->pageViewController());
}

void QRVSwipeTabMasterViewController::setUpHeaderFooterBarsStatus() {
    // Without a navigation controller nothing changes; otherwise the bar is shown and swipes no
    // longer hide it.
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

SwipeTabBar::Style QRVSwipeTabMasterViewController::swipeTabBarStyle() {
    // Fields not set here keep SwipeTabBar::Style's defaults.
    SwipeTabBar::Style style;
    style.stripBackground = QKColorExtensions::qk_background();
    style.indicatorColor = QRVColor::appBlue();
    return style;
}

void QRVSwipeTabMasterViewController::embedSwipeTabBar(const QStringList& titles,
                                                       const SwipeTabBar::Style& style) {
    // The cast picks the privately inherited delegate base. Ownership passes to
    // embedChildViewController(), and the QPointer clears itself if the bar is destroyed. The
    // container comes from loadView(), so this runs after it; a second call embeds another bar and
    // keeps only the newest here.
    auto tabBar = std::make_unique<SwipeTabBar>(titles, static_cast<SwipeTabBar::Delegate*>(this));
    tabBar->setStyle(style);
    m_swipeTabBar =
        static_cast<SwipeTabBar*>(embedChildViewController(std::move(tabBar), viewSwipeTabBarContainer));
}
