#include "Scenes/Tip/QRVTipMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Tip/QRVTipPracticeViewController.h"
#include "Scenes/Tip/QRVTipTheoryViewController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVTipMasterViewController::QRVTipMasterViewController() = default;

QRVTipMasterViewController::~QRVTipMasterViewController() = default;

std::unique_ptr<QWidget> QRVTipMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    viewSwipeTabBarContainer = new QWidget(view.get());
    viewSwipeTabBarContainer->setObjectName(QStringLiteral("viewSwipeTabBarContainer"));
    column->addWidget(viewSwipeTabBarContainer, 1);
    adBannerView = new platform::ads::BannerView(view.get());
    adBannerView->setObjectName(QStringLiteral("adBannerView"));
    constraintAdBannerViewHeight = QKLayoutConstraint::height(adBannerView, 0);
    column->addWidget(adBannerView, 0, Qt::AlignHCenter);
    return view;
}

void QRVTipMasterViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Mẹo"));
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVTipMasterViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));

    auto tabBar = std::make_unique<SwipeTabBar>(tabTitles(), static_cast<SwipeTabBar::Delegate*>(this));
    SwipeTabBar::Style style;
    style.stripBackground = QKColorExtensions::qk_background();
    style.barHeight = 40;
    // However long the titles, the two tabs share the width equally.
    style.fixedTabWidth = QKDeviceExtensions::screenSize().width() / 2;
    style.titleColor = QKColorExtensions::qk_labelSecondary();
    style.selectedTitleColor = QRVColor::appBlue();
    style.titleFont = QKFontExtensions::font_SystemRegular(17);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(17);
    style.indicatorHeight = 1;
    style.indicatorColor = QRVColor::appBlue();
    tabBar->setStyle(style);
    m_swipeTabBar =
        static_cast<SwipeTabBar*>(embedChildViewController(std::move(tabBar), viewSwipeTabBarContainer));
}

void QRVTipMasterViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (m_swipeTabBar)
        QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(
            this, m_swipeTabBar->pageViewController());
}

void QRVTipMasterViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

void QRVTipMasterViewController::setUpUIOnViewWillAppear() {
    QKAdManager::shared().loadBannerAd(adBannerView, constraintAdBannerViewHeight,
                                       QKAdAccount::generalBannerAdUnitID, view(), this);
}

QStringList QRVTipMasterViewController::tabTitles() {
    return {QStringLiteral("Lý thuyết"), QStringLiteral("Sa hình")};
}

void QRVTipMasterViewController::btnBackTouchUpInside() {
    closeScene();
}

std::unique_ptr<platform::ui::ViewController> QRVTipMasterViewController::swipeTabBarPage(SwipeTabBar*,
                                                                                          int index) {
    const QRVStoryboard tip(QRVStoryboard::tip);
    switch (static_cast<Tab>(index)) {
    case Tab::theory:
        return QKViewController::qk_instantiateFrom<QRVTipTheoryViewController>(tip);
    case Tab::practice:
        return QKViewController::qk_instantiateFrom<QRVTipPracticeViewController>(tip);
    }
    return nullptr;
}
