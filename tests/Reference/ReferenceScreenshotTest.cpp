// The tip theory, the practical-test guide, the traffic-law screen and the study guide over the shipped
// sample content, at the phone size: every text has the room it needs in a font that has its letters, and
// the screens are rendered to build/screenshots for a person to look at.
#include "Common/QRVThemeManager.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/WebView.h"
#include "ReferenceTestSupport.h"
#include "support/SampleContent.h"
#include "support/Screenshots.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The sample content is built after the base set-up and destroyed after it tears down, so no
// screen outlives the content it shows.
class ReferenceScreenshotTest : public ReferenceScreenTest {
protected:
    void SetUp() override {
        ReferenceScreenTest::SetUp();
        // emplace builds SampleContent in place inside the optional, with no copy.
        sample.emplace();
    }
    void TearDown() override {
        ReferenceScreenTest::TearDown();
        // Reset only after the screens have been torn down.
        sample.reset();
    }

    // The tab strip draws its titles itself: each is whole and in a font that has its letters.
    static void expectTabsReadable(const platform::ui::SwipeTabBar* tabs, int count) {
        const QFontMetricsF metrics(tabs->style().titleFont);
        // Bounded by both count and the number of titles, so asking for more tabs than exist never
        // reads past the list.
        for (int i = 0; i < count && i < tabs->titles().size(); ++i) {
            // Each tab must be at least as wide as its title's advance in the title font, or the
            // title is clipped.
            EXPECT_GE(tabs->tabRect(i).width(), metrics.horizontalAdvance(tabs->titles().at(i)));
            EXPECT_TRUE(fontCovers(tabs->style().titleFont, tabs->titles().at(i)));
        }
    }

    // The page's text is in a font that has its letters.
    static void expectPageReadable(platform::ui::WebView* web) {
        EXPECT_TRUE(fontCovers(web->document()->defaultFont(), web->toPlainText()));
    }

    static void scrollTo(platform::ui::WebView* web, const QString& anchor) {
        web->scrollToAnchor(anchor);
        // Running the event loop lets the scroll take effect before a screenshot is taken.
        QCoreApplication::processEvents();
    }

    // Renders the whole window, ad banner and navigation bar included.
    void save(const QString& name) { saveScreenshot(window.get(), name); }

    std::optional<SampleContent> sample;
};

TEST_F(ReferenceScreenshotTest, TipTheoryListIsReadable) {
    QRVTipTheoryViewController* theory = push<QRVTipTheoryViewController>(QRVStoryboard::tip);
    ASSERT_NE(theory, nullptr);
    // Waits for the banner to hold an ad so it appears in the picture; the 50 ms pause lets layout
    // settle.
    ASSERT_TRUE(waitFor([theory] { return theory->adBannerView->hasAd(); }));
    QTest::qWait(50);
    // At least three rows must be on screen before three labels are checked.
    ASSERT_GE(theory->tableView->visibleCells().size(), 3);
    expectLabelsReadable(window.get(), 3);
    save("tip-theory.png");
}

TEST_F(ReferenceScreenshotTest, PracticalTestGuideIsReadableInBothLooks) {
    QRVTipPracticeViewController* guide = push<QRVTipPracticeViewController>(QRVStoryboard::tip);
    ASSERT_NE(guide, nullptr);
    ASSERT_TRUE(waitFor([guide] { return guide->adBannerView->hasAd(); }));
    QTest::qWait(50);
    expectPageReadable(guide->webView);
    save("tip-practice-guide.png");
    scrollTo(guide->webView, "tableOfContents");
    save("tip-practice-guide-contents.png");
    scrollTo(guide->webView, "bai4");
    save("tip-practice-guide-section.png");
    // Popped without animation so that the push below builds a new page in the dark look.
    navigation->popViewController(false);
    QCoreApplication::processEvents();

    QRVThemeManager::shared().setUserInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    guide = push<QRVTipPracticeViewController>(QRVStoryboard::tip);
    ASSERT_NE(guide, nullptr);
    QTest::qWait(50);
    scrollTo(guide->webView, "bai4");
    save("tip-practice-guide-dark.png");
    // Restored so later tests start with the default look.
    QRVThemeManager::shared().setUserInterfaceStyle(platform::ui::InterfaceStyle::Unspecified);
}

TEST_F(ReferenceScreenshotTest, TipsMasterIsReadable) {
    QRVTipMasterViewController* master = push<QRVTipMasterViewController>(QRVStoryboard::tip);
    ASSERT_NE(master, nullptr);
    ASSERT_TRUE(waitFor([master] { return master->adBannerView->hasAd(); }));
    QTest::qWait(50);
    expectTabsReadable(master->swipeTabBar(), 2);
    expectLabelsReadable(window.get(), 3);
    save("tip-master.png");
}

TEST_F(ReferenceScreenshotTest, LawScreenIsReadable) {
    QRVLawMasterViewController* master = push<QRVLawMasterViewController>(QRVStoryboard::law);
    ASSERT_NE(master, nullptr);
    QTest::qWait(50);
    expectTabsReadable(master->swipeTabBar(), 2);
    // Six labels are checked here, against three on the tip screens.
    expectLabelsReadable(window.get(), 6);
    save("law.png");
}

TEST_F(ReferenceScreenshotTest, StudyGuideIsReadable) {
    QRVGUIManager::show3BuocOnThi(std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::modalView, navigation->topViewController(), std::nullopt));
    QTest::qWait(50);
    expectLabelsReadable(window.get(), 2);
    save("study-guide-step1.png");
    for (int i = 0; i < 2; ++i) {
        // Two right-to-left drags across the middle move from step 1 to step 3; the 20 ms waits
        // let each page change finish.
        drag({330, 420}, {40, 420});
        QTest::qWait(20);
    }
    expectLabelsReadable(window.get(), 2);
    save("study-guide-step3.png");
}

} // namespace
