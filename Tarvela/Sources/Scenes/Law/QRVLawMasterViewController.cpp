#include "Scenes/Law/QRVLawMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVLawCommonCategory.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKViewControllerExtensions.h"
#include "Scenes/Law/QRVLawChildViewController.h"

#include <QVBoxLayout>

using platform::ui::SwipeTabBar;

QRVLawMasterViewController::QRVLawMasterViewController() = default;

QRVLawMasterViewController::~QRVLawMasterViewController() = default;

std::unique_ptr<QWidget> QRVLawMasterViewController::loadView() {
    std::unique_ptr<QWidget> view = QKViewController::loadView();
    auto* column = new QVBoxLayout(view.get());
    column->setContentsMargins(0, 0, 0, 0);
    viewSwipeTabBarContainer = new QWidget(view.get());
    viewSwipeTabBarContainer->setObjectName(QStringLiteral("viewSwipeTabBarContainer"));
    column->addWidget(viewSwipeTabBarContainer);
    return view;
}

void QRVLawMasterViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Luật Giao thông"));

    QStringList titles;
    if (auto categories = QRVDatabaseManager::shared().lawCommonCategories();
        categories && !categories->empty()) {
        lawCommonCategoies.insert(lawCommonCategoies.end(), categories->begin(), categories->end());
        for (const std::shared_ptr<QRVLawCommonCategory>& category : lawCommonCategoies)
            titles.append(category->name);
    }

    auto tabBar = std::make_unique<SwipeTabBar>(titles, static_cast<SwipeTabBar::Delegate*>(this));
    SwipeTabBar::Style style;
    style.stripBackground = QKColorExtensions::qk_background();
    style.barHeight = 44;
    style.extraTabWidth = 20;
    style.titleColor = QKColorExtensions::qk_labelTertiary();
    style.selectedTitleColor = QRVColor::appBlue();
    style.titleFont = QKFontExtensions::font_SystemRegular(20);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(20);
    style.indicatorHeight = 2;
    style.indicatorColor = QRVColor::appBlue();
    tabBar->setStyle(style);
    m_swipeTabBar =
        static_cast<SwipeTabBar*>(embedChildViewController(std::move(tabBar), viewSwipeTabBarContainer));
}

void QRVLawMasterViewController::viewDidLoad() {
    QKViewController::viewDidLoad();
    navigationItem()->setLargeTitleDisplayMode(platform::ui::NavigationItem::LargeTitleDisplayMode::Never);
    if (m_swipeTabBar)
        QKViewControllerExtensions::qk_configurePopBackGesturePriorityWith(
            this, m_swipeTabBar->pageViewController());
}

void QRVLawMasterViewController::setUpHeaderFooterBarsStatus() {
    if (platform::ui::NavigationController* navigation = navigationController()) {
        navigation->setNavigationBarHidden(false, false);
        navigation->setHidesBarsOnSwipe(false);
    }
}

std::unique_ptr<platform::ui::ViewController> QRVLawMasterViewController::swipeTabBarPage(SwipeTabBar*,
                                                                                          int index) {
    if (index < 0 || std::size_t(index) >= lawCommonCategoies.size())
        return nullptr;
    std::unique_ptr<QRVLawChildViewController> page =
        QKViewController::qk_instantiateFrom<QRVLawChildViewController>(QRVStoryboard(QRVStoryboard::law));
    if (page)
        page->lawCommonCategory = lawCommonCategoies[std::size_t(index)];
    return page;
}
