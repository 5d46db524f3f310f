// The sign browser and a sign detail over the shipped sample content, at the phone size: every text has the
// room it needs in a font that has its letters, and the screens are rendered to build/screenshots for a
// person to look at.
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVDatabaseManager.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "PlatformUI/UiTestSupport.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFontMetricsF>

#include <iostream>

using platform::ui::Label;
using platform::ui::ViewController;

namespace {

class SignScreenshotTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The sample content built beside the test programs.
        m_previousBundle = qgetenv("TARVELA_BUNDLE");
        qunsetenv("TARVELA_BUNDLE");
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        manager.resetForTesting();
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
        const QRVStoryboard sign(QRVStoryboard::sign);
        sign.registerScreen<QRVSignMasterViewController>();
        sign.registerScreen<QRVSignChildViewController>();
        sign.registerScreen<QRVSignDetailViewController>();
        auto navigation = std::make_unique<QRVNavigationController>(std::make_unique<ViewController>());
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown();
        QRVDatabaseManager::shared().resetForTesting();
        if (!m_previousBundle.isEmpty())
            qputenv("TARVELA_BUNDLE", m_previousBundle);
    }

    // Every shown label has the room its text needs, in a font that has all its letters.
    void expectReadable(int atLeast) {
        int checked = 0;
        for (Label* label : window->findChildren<Label*>()) {
            if (!label->isVisible() || label->text().isEmpty() ||
                !label->visibleRegion().boundingRect().intersects(label->rect()))
                continue;
            EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height())
                << label->text().toStdString();
            if (label->numberOfLines() == 1) {
                EXPECT_LE(label->sizeHint().width(), label->width())
                    << "cut: " << label->text().toStdString();
            }
            EXPECT_TRUE(fontCovers(label->font(), label->text())) << label->text().toStdString();
            ++checked;
        }
        EXPECT_GE(checked, atLeast);
    }

    void save(const QString& name) { saveScreenshot(window.get(), name); }

    platform::ui::NavigationController* navigation = nullptr;

private:
    QByteArray m_previousBundle;
};

TEST_F(SignScreenshotTest, SignBrowserAndSignDetailAreReadable) {
    auto master =
        QKViewController::qk_instantiateFrom<QRVSignMasterViewController>(QRVStoryboard(QRVStoryboard::sign));
    ASSERT_NE(master, nullptr);
    master->setHidesBottomBarWhenPushed(true);
    QRVSignMasterViewController* browser = master.get();
    QRVGUIManager::showViewController(std::move(master), std::make_shared<QRVPresentingConfiguration>(
                                                             QKCommonPresentingSource::navigationEmbedded,
                                                             navigation->topViewController(), std::nullopt));
    ASSERT_TRUE(waitFor([browser] { return browser->adBannerView->hasAd(); }));
    QTest::qWait(50);

    // The tab strip draws its titles itself: the first tabs are whole and in a font that has their letters.
    const platform::ui::SwipeTabBar* tabs = browser->swipeTabBar();
    const QFontMetricsF metrics(tabs->style().titleFont);
    for (int i = 0; i < 2; ++i) {
        EXPECT_GE(tabs->tabRect(i).width(), metrics.horizontalAdvance(tabs->titles().at(i)));
        EXPECT_TRUE(fontCovers(tabs->style().titleFont, tabs->titles().at(i)));
    }
    auto* page =
        qobject_cast<QRVSignChildViewController*>(tabs->pageViewController()->viewControllers().value(0));
    ASSERT_NE(page, nullptr);
    ASSERT_GE(page->tableView->visibleCells().size(), 3);
    expectReadable(9);
    save("sign-browser.png");

    tap(page->tableView->cellForRow({0, 0}));
    auto* detail = qobject_cast<QRVSignDetailViewController*>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    QTest::qWait(50);
    EXPECT_FALSE(detail->imgImage->image().isNull());
    expectReadable(3);
    save("sign-detail.png");
}

} // namespace
