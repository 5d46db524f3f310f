/*
 * Builds the main tab bar in two phases. The constructor makes one navigation controller per
 * kTabOrder entry, with a runtime-drawn icon and a title. viewDidLoad registers this controller
 * with the GUI manager, clears the bar tint and fills each stack with its case's screen. Tab
 * position and case are linked only through the index into kTabOrder.
 */
#include "Scenes/TabBar/QRVTabBarViewController.h"

#include "Common/QRVColor.h"
#include "Common/QRVGUIManager.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Platform/UI/TabBar.h"

#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {

// Size in points; the pixmap holds three times as many pixels per side, 84 by 84.
constexpr int kIconSize = 28;

// Template icons drawn in black; the tab bar tints them.
enum class TabIcon { book, steeringWheel, info };

QIcon tabIcon(TabIcon kind) {
    QPixmap pixmap(kIconSize * 3, kIconSize * 3);
    // With a ratio of 3, painter coordinates are in points, so the shapes below are drawn on a
    // 28-by-28 grid centred at (14, 14).
    pixmap.setDevicePixelRatio(3);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    switch (kind) {
    // Two page curves meet at the spine x = 14, running from y 8 to 23, with the sides reaching
    // out to x 4 and x 24.
    case TabIcon::book: {
        QPainterPath left;
        left.moveTo(14, 8);
        left.cubicTo(11, 6, 7, 5.5, 4, 6.5);
        left.lineTo(4, 21.5);
        left.cubicTo(7, 20.5, 11, 21, 14, 23);
        QPainterPath right;
        right.moveTo(14, 8);
        right.cubicTo(17, 6, 21, 5.5, 24, 6.5);
        right.lineTo(24, 21.5);
        right.cubicTo(21, 20.5, 17, 21, 14, 23);
        p.drawPath(left);
        p.drawPath(right);
        p.drawLine(QPointF(14, 8), QPointF(14, 23));
        break;
    }
    case TabIcon::steeringWheel:
        p.drawEllipse(QPointF(14, 14), 10, 10);
        p.drawEllipse(QPointF(14, 14), 3, 3);
        p.drawLine(QPointF(4.5, 12), QPointF(11, 13.5));
        p.drawLine(QPointF(23.5, 12), QPointF(17, 13.5));
        p.drawLine(QPointF(14, 17), QPointF(14, 24));
        break;
    case TabIcon::info:
        p.drawEllipse(QPointF(14, 14), 10, 10);
        p.drawLine(QPointF(14, 12.5), QPointF(14, 19.5));
        // The dot is a filled disc with no outline, so the 2-point pen is dropped first.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        p.drawEllipse(QPointF(14, 8.8), 1.4, 1.4);
        break;
    }
    p.end();
    return QIcon(pixmap);
}

platform::ui::TabBarItem tabItem(QRVTabBarIndex index) {
    switch (index.value()) {
    case QRVTabBarIndex::learning:
        return {QStringLiteral("Ôn thi"), tabIcon(TabIcon::book), {}};
    case QRVTabBarIndex::teacherReview:
        return {QStringLiteral("Trường lái"), tabIcon(TabIcon::steeringWheel), {}};
    case QRVTabBarIndex::setting:
        return {QStringLiteral("Thông tin"), tabIcon(TabIcon::info), {}};
    // Cases that are not tabs get an empty item; kTabOrder holds none of them.
    default:
        return {};
    }
}

} // namespace

QRVTabBarViewController::QRVTabBarViewController(QObject* parent) : platform::ui::TabBarController(parent) {
    std::vector<std::unique_ptr<platform::ui::ViewController>> tabs;
    // Ownership of each navigation controller passes to the tab bar controller through
    // setViewControllers.
    for (const QRVTabBarIndex index : kTabOrder) {
        auto navigation = std::make_unique<QRVNavigationController>();
        navigation->setTabBarItem(tabItem(index));
        tabs.push_back(std::move(navigation));
    }
    setViewControllers(std::move(tabs));
}

QRVTabBarViewController::~QRVTabBarViewController() = default;

void QRVTabBarViewController::viewDidLoad() {
    platform::ui::TabBarController::viewDidLoad();
    QRVGUIManager::shared().mainTabBarController = this;
    platform::ui::TabBarAppearance appearance;
    appearance.barTintColor = QRVColor::clear();
    tabBar()->setAppearance(appearance);
    setUpTabScreens();
}

void QRVTabBarViewController::setUpTabScreens() {
    const QList<platform::ui::ViewController*> tabs = viewControllers();
    // Stops at the shorter of the two lists, so a tab count that differs from kTabOrder's three
    // never indexes out of range.
    for (int i = 0; i < tabs.size() && i < int(kTabOrder.size()); ++i) {
        auto* navigation = qobject_cast<platform::ui::NavigationController*>(tabs[i]);
        if (!navigation)
            continue;
        const QRVTabBarIndex index = kTabOrder[size_t(i)];
        std::unique_ptr<platform::ui::ViewController> screen =
            index.storyboard().storyboard().instantiateViewController(index.screenIdentifier());
        if (!screen)
            continue;
        std::vector<std::unique_ptr<platform::ui::ViewController>> stack;
        stack.push_back(std::move(screen));
        // Replacing the whole stack without animation makes the screen the root; another call
        // discards any screens pushed since.
        navigation->setViewControllers(std::move(stack), false);
    }
}
