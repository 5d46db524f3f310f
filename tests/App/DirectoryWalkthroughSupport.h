#pragma once

#include "App/QRVAppDelegate.h"
#include "AppTestSupport.h"
#include "Common/QRVThemeManager.h"
#include "Data/QRVConfigurationManager.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"

// A fresh start as far as the dashboard or the directory tab, in one look, for the walks through the
// directory and its moderation.
class DirectoryWalkTest : public AppProcessTest {
protected:
    void TearDown() override {
        QRVThemeManager::shared().setUserInterfaceStyle(platform::ui::InterfaceStyle::Unspecified);
        QRVPromotionAdManager::resetShared();
        AppProcessTest::TearDown();
    }

    // A learner who chose a licence class before, launched (the launch starts the cloud) in the look, the
    // notification prompt declined; the dashboard tab on show.
    QRVTabBarViewController* launch(platform::ui::InterfaceStyle style) {
        look = style == platform::ui::InterfaceStyle::Dark ? "dark" : "light";
        storeLicense(QRVLicenseType::otoB2);
        QRVConfigurationManager::setSessionCounting(1);
        QRVAppDelegate delegate;
        EXPECT_TRUE(delegate.didFinishLaunching({}));
        QRVThemeManager::shared().setUserInterfaceStyle(style);
        // The tab bar, as the splash makes it the root for a learner with a licence class.
        QRVGUIManager::showRootViewController();
        // From the second session on the launch asks to send notifications; the learner declines.
        QAbstractButton* decline = waitForButton("pushAuthorizationDenyButton");
        EXPECT_TRUE(decline);
        if (!decline)
            return nullptr;
        tap(decline);
        EXPECT_TRUE(waitForTop<QRVLicenseLearningDashboardViewController>(5000));
        auto* tabBar = qobject_cast<QRVTabBarViewController*>(window->rootViewController());
        EXPECT_TRUE(tabBar);
        return tabBar;
    }

    // Taps the tab of that index (0 the dashboard, 1 the directory, 2 About).
    bool openTab(QRVTabBarViewController* tabBar, int index) {
        const QList<QAbstractButton*> tabs = tabBar->tabBar()->findChildren<QAbstractButton*>("tabButton");
        EXPECT_EQ(tabs.size(), 3);
        if (tabs.size() != 3)
            return false;
        tap(tabs[index]);
        return true;
    }

    // The launch above, then the directory tab.
    QRVTabBarViewController* launchToDirectoryTab(platform::ui::InterfaceStyle style) {
        QRVTabBarViewController* tabBar = launch(style);
        if (!tabBar || !openTab(tabBar, 1))
            return nullptr;
        return tabBar;
    }

    // Lets a list's pages land, also the ones a spinner coming into view asks for.
    template <class Screen> void settle(Screen* screen) {
        for (int quiet = 0; quiet < 3;) {
            ASSERT_TRUE(waitFor([&] { return !screen->isLoadingData; }));
            QTest::qWait(30);
            quiet = screen->isLoadingData ? 0 : quiet + 1;
        }
    }

    template <class Cell = platform::ui::TableViewCell>
    Cell* rowCell(platform::ui::TableView* table, int row) {
        table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(table->cellForRow({0, row}));
    }

    QString look;
};
