/*
 * Builds the law screen's swipe tabs. On load it copies the category list from the database
 * manager into lawCommonCategoies, uses the category names as tab titles, and then styles and
 * embeds the tab bar. swipeTabBarPage creates each page on request from the law storyboard and
 * hands it the category at the same index, so a tab's title and its page share one index into
 * lawCommonCategoies.
 */
#include "Scenes/Law/QRVLawMasterViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVLawCommonCategory.h"
#include "Platform/UI/NavigationItem.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "Scenes/Law/QRVLawChildViewController.h"

using platform::ui::SwipeTabBar;

QRVLawMasterViewController::QRVLawMasterViewController() = default;

QRVLawMasterViewController::~QRVLawMasterViewController() = default;

void QRVLawMasterViewController::setUpUIOnViewDidLoad() {
    navigationItem()->setTitle(QStringLiteral("Luật Giao thông"));

    QStringList titles;
    // A missing or empty list leaves no titles, and the bar is then embedded with no tabs.
    if (auto categories = QRVDatabaseManager::shared().lawCommonCategories();
        categories && !categories->empty()) {
        lawCommonCategoies.insert(lawCommonCategoies.end(), categories->begin(), categories->end());
        for (const std::shared_ptr<QRVLawCommonCategory>& category : lawCommonCategoies)
            titles.append(category->name);
    }

    // Starts from the base style and overrides only these fields; the others keep their base
    // values.
    SwipeTabBar::Style style = swipeTabBarStyle();
    style.barHeight = 44;
    style.extraTabWidth = 20;
    style.titleColor = QKColorExtensions::qk_labelTertiary();
    style.selectedTitleColor = QRVColor::appBlue();
    style.titleFont = QKFontExtensions::font_SystemRegular(20);
    style.selectedTitleFont = QKFontExtensions::font_SystemMedium(20);
    style.indicatorHeight = 2;
    embedSwipeTabBar(titles, style);
}

std::unique_ptr<platform::ui::ViewController> QRVLawMasterViewController::swipeTabBarPage(SwipeTabBar*,
                                                                                          int index) {
    // An index outside the categories gives no page.
    if (index < 0 || std::size_t(index) >= lawCommonCategoies.size())
        return nullptr;
    std::unique_ptr<QRVLawChildViewController> page =
        QKViewController::qk_instantiateFrom<QRVLawChildViewController>(QRVStoryboard(QRVStoryboard::law));
    // The child reads this category in viewDidLoad; a page created without it lists nothing.
    if (page)
        page->lawCommonCategory = lawCommonCategoies[std::size_t(index)];
    return page;
}
