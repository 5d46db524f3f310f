// The sign browser and a sign detail over the shipped sample content, at the phone size: every text has the
// room it needs in a font that has its letters, and the screens are rendered to build/screenshots for a
// person to look at.
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "PlatformUI/UiTestSupport.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"
#include "support/SampleContent.h"
#include "support/Screenshots.h"

#include <QDir>
#include <QFontMetricsF>

#include <iostream>

using platform::ui::ViewController;

namespace {

class SignScreenshotTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        sample.emplace();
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
        sample.reset();
    }

    void save(const QString& name) { saveScreenshot(window.get(), name); }

    platform::ui::NavigationController* navigation = nullptr;

    std::optional<SampleContent> sample;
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
    expectLabelsReadable(window.get(), 9);
    save("sign-browser.png");

    tap(page->tableView->cellForRow({0, 0}));
    auto* detail = qobject_cast<QRVSignDetailViewController*>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    QTest::qWait(50);
    EXPECT_FALSE(detail->imgImage->image().isNull());
    expectLabelsReadable(window.get(), 3);
    save("sign-detail.png");
}

} // namespace
