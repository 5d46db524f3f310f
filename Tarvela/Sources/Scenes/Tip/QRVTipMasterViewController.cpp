/*
 * Builds the tips screen on the swipe-tab base. loadView adds a banner below the base column with
 * a height constraint that starts at 0. viewDidLoad sets the title, a back button and the tab bar
 * style. Each appearance asks the ad manager to fill the banner, and swipeTabBarPage makes each
 * tab's page from the tip storyboard when asked.
 */
#include "Scenes/Tip/QRVTipMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/BarButtonItem.h"
#include "Platform/UI/NavigationItem.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Setting/QRVBackBarButton.h"
#include "Scenes/Tip/QRVTipPracticeViewController.h"
#include "Scenes/Tip/QRVTipTheoryViewController.h"

#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVTipMasterViewController::QRVTipMasterViewController() = default;

QRVTipMasterViewController::~QRVTipMasterViewController() = default;

std::unique_ptr<QWidget> QRVTipMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QRVSwipeTabMasterViewController::loadView();
    adBannerView = new platform::ads::BannerView(view.get());
    adBannerView->setObjectName(QStringLiteral("adBannerView"));
    // The banner starts 0 high and takes no room; this constraint is handed to loadBannerAd on
    // each appearance.
    constraintAdBannerViewHeight = QKLayoutConstraint::height(adBannerView, 0);
    column()->addWidget(adBannerView, 0, Qt::AlignHCenter);
    return view;
}

void QRVTipMasterViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Mẹo"));
    auto* back = new QRVBackBarButton;
    connect(back, &platform::ui::Button::touchUpInside, this,
            &QRVTipMasterViewController::btnBackTouchUpInside);
    navigationItem()->setLeftBarButtonItem(platform::ui::BarButtonItem::custom(back));

    // Starts from the base style, so fields not set here keep their defaults.
    SwipeTabBar::Style style = swipeTabBarStyle();
    style.barHeight = 40;
    // However long the titles, the two tabs share the width equally.
    style.fixedTabWidth = QKDeviceExtensions::screenSize().width() / 2;
    style.titleColor = QKColorExtensions::qk_labelSecondary();
    style.selectedTitleColor = QRVColor::appBlue();
    style.titleFont = QKFontExtensions::font_SystemRegular(17);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(17);
    style.indicatorHeight = 1;
    embedSwipeTabBar(tabTitles(), style);
}

void QRVTipMasterViewController::setUpUIOnViewWillAppear() {
    // Runs on every appearance, so the banner is requested again each time the screen comes back.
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
    // Indexes follow the order of tabTitles: 0 gives the theory page, 1 the practice page, and any
    // other index falls through to nullptr.
    switch (static_cast<Tab>(index)) {
    case Tab::theory:
        return QKViewController::qk_instantiateFrom<QRVTipTheoryViewController>(tip);
    case Tab::practice:
        return QKViewController::qk_instantiateFrom<QRVTipPracticeViewController>(tip);
    }
    return nullptr;
}
