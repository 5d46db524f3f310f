// The native-ad views: the subtitle, the media height and the call to action an ad gets, the full page with
// the explanation above the ad, and the page's place between the questions. The page is rendered to
// build/screenshots/native-ad-page-{light,dark}.png for a person to look at.
#include "CustomUI/Ads/QRVAdNativeAdMediumSizedTableViewCell.h"
#include "CustomUI/Ads/QRVQuestionInterNativeAdAdsExplainationTableViewCell.h"
#include "Platform/Ads/MediaView.h"
#include "Platform/Ads/NativeAd.h"
#include "Platform/Ads/NativeAdView.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdNativeMediumSizedView.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Ads/QRVQuestionInterNativeAdViewController.h"
#include "support/Screenshots.h"

#include <QLabel>

namespace {

namespace ads = platform::ads;
using AdView = QKAdNativeMediumSizedView;
using Page = QRVQuestionInterNativeAdViewController;
using Direction = platform::ui::PageViewController::NavigationDirection;

// A solid-colour pixmap of the given size, used for icons and media.
QPixmap picture(const QColor& colour, QSize size) {
    QPixmap image(size);
    image.fill(colour);
    return image;
}

// Wraps assets in an ad under one fixed unit id. Every test ad differs only in its assets.
std::shared_ptr<ads::NativeAd> nativeAd(ads::NativeAd::Assets assets) {
    return std::make_shared<ads::NativeAd>("unit/native", std::move(assets));
}

ads::NativeAd::Assets fullAssets() {
    ads::NativeAd::Assets assets;
    assets.headline = "Học lái xe B2 trọn gói";
    assets.advertiser = "Trung tâm Sao Mai";
    assets.body =
        "Lịch học linh hoạt, xe đời mới, thầy giáo tận tâm. Đăng ký hôm nay để nhận ưu đãi học phí.";
    assets.callToAction = "ĐĂNG KÝ";
    assets.icon = picture(QColor("#2a7de1"), {80, 80});
    assets.starRating = 4.5;
    // The media is 640×320 with ratio 2.0, so at a width w its height is w / 2, capped at 215. For
    // example, 300 wide gives 150.
    assets.mediaContent = {picture(QColor("#f2c12e"), {640, 320}), 2.0};
    return assets;
}

} // namespace

// The subtitle joins advertiser, rating and price with " · ". Blank strings and a 0.0 rating are
// left out, and the rating shows one decimal with a star: 3.96 becomes "4.0★", 4.46 becomes
// "4.5★". With nothing left, the subtitle is empty.
TEST(NativeAdView, TheSubtitleJoinsTheAssetsThatAreThere) {
    struct Case {
        std::optional<QString> advertiser;
        std::optional<double> rating;
        std::optional<QString> price;
        QString subtitle;
    };
    const Case cases[] = {
        {QString("   "), 0.0, QString("Miễn phí"), "Miễn phí"},
        {QString("Sao Mai"), 4.5, std::nullopt, "Sao Mai · 4.5★"},
        {QString("Sao Mai"), 0.0, std::nullopt, "Sao Mai"},
        {QString("Sao Mai"), std::nullopt, QString(" "), "Sao Mai"},
        {std::nullopt, 3.96, QString("99.000 ₫"), "4.0★ · 99.000 ₫"},
        {QString("Sao Mai"), 4.46, QString("99.000 ₫"), "Sao Mai · 4.5★ · 99.000 ₫"},
        {std::nullopt, std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        ads::NativeAd::Assets assets;
        assets.advertiser = c.advertiser;
        assets.starRating = c.rating;
        assets.price = c.price;
        EXPECT_EQ(AdView::subtitle(*nativeAd(assets)), c.subtitle) << c.subtitle.toStdString();
    }
}

// Height is width divided by ratio, capped at 215. 300 / 2 = 150 and 300 / 1.5 = 200. 300 / 1 =
// 300 is capped to 215, and 390 / (16/9) ≈ 219.4 is capped too. A ratio of 0 gives the cap rather
// than a division by zero.
TEST(NativeAdView, TheMediaIsAsHighAsItsRatioAllowsUpTo215) {
    struct Case {
        qreal width;
        double aspectRatio;
        qreal height;
    };
    const Case cases[] = {
        {300, 2.0, 150}, {300, 1.0, 215}, {300, 1.5, 200}, {300, 0.0, 215}, {390, 16.0 / 9, 215},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(AdView::mediaHeight(c.width, c.aspectRatio), c.height)
            << c.width << " " << c.aspectRatio;
}

// The call to action is padded with two spaces on each side. A missing or blank value falls back
// to the same padded default text.
TEST(NativeAdView, TheCallToActionFallsBackWhenTheAdHasNone) {
    struct Case {
        std::optional<QString> callToAction;
        QString shown;
    };
    const Case cases[] = {
        {QString("CÀI ĐẶT"), "  CÀI ĐẶT  "},
        {std::nullopt, "  TÌM HIỂU THÊM  "},
        {QString("  "), "  TÌM HIỂU THÊM  "},
    };
    for (const Case& c : cases) {
        ads::NativeAd::Assets assets;
        assets.callToAction = c.callToAction;
        EXPECT_EQ(AdView::callToActionText(*nativeAd(assets)), c.shown);
    }
}

// Reached going forward, the page sits after question index − 1 and before index. Reached in
// reverse, it sits after index and before index + 1. At index 0 going forward, the previous is −1.
TEST(NativeAdView, ThePageStandsBetweenTheQuestionsItWasReachedFrom) {
    struct Case {
        int pageIndex;
        Direction direction;
        int previous;
        int next;
    };
    const Case cases[] = {
        {5, Direction::Forward, 4, 5},
        {5, Direction::Reverse, 5, 6},
        {0, Direction::Forward, -1, 0},
    };
    for (const Case& c : cases) {
        Page page;
        page.setPageIndex(c.pageIndex);
        page.direction = c.direction;
        EXPECT_EQ(page.previousPageIndex(), c.previous) << c.pageIndex;
        EXPECT_EQ(page.nextPageIndex(), c.next) << c.pageIndex;
    }
}

class NativeAdPageTest : public UiTest {
protected:
    // The page becomes the window's root, and the window owns it. The returned raw pointer stays
    // valid only until the next showPage replaces the root.
    Page* showPage(std::shared_ptr<ads::NativeAd> ad, Page::UsingMode mode) {
        auto page = std::make_unique<Page>();
        page->nativeAd = std::move(ad);
        page->usingMode = mode;
        Page* shown = page.get();
        window->setRootViewController(std::move(page));
        QCoreApplication::processEvents();
        return shown;
    }
};

TEST_F(NativeAdPageTest, TheBoundViewShowsTheAdAndHidesWhatIsMissing) {
    std::unique_ptr<AdView> view = AdView::instance();
    ASSERT_TRUE(view);
    view->setParent(window.get());
    // The width is chosen so that the media view comes out 300 wide, which the 150 below depends
    // on.
    view->resize(324, 600);
    view->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(view->mediaView->width(), 300);

    const auto ad = nativeAd(fullAssets());
    view->updateNativeAd(ad);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->nativeAd(), ad);
    EXPECT_EQ(view->nativeAdView->nativeAd(), ad);
    // 300 wide at ratio 2.0 gives 150, both in the constraint and in the laid-out height.
    EXPECT_EQ(view->constraintMediaViewHeight->constant(), 150);
    EXPECT_EQ(view->mediaView->height(), 150);
    EXPECT_FALSE(view->imgIcon->isHidden());
    EXPECT_EQ(view->lblTitle->text(), "Học lái xe B2 trọn gói");
    EXPECT_EQ(view->lblSubtitle->text(), "Trung tâm Sao Mai · 4.5★");
    EXPECT_EQ(view->lblCallToAction->text(), "  ĐĂNG KÝ  ");

    // An ad with only a body hides the icon and title, empties the subtitle, and, with no media
    // ratio, takes the 215 maximum.
    ads::NativeAd::Assets bare;
    bare.body = "Chỉ có nội dung";
    view->updateNativeAd(nativeAd(bare));
    EXPECT_TRUE(view->imgIcon->isHidden());
    EXPECT_TRUE(view->lblTitle->isHidden());
    EXPECT_EQ(view->lblSubtitle->text(), "");
    EXPECT_EQ(view->constraintMediaViewHeight->constant(), 215); // no ratio: the most

    // Binding null keeps the earlier ad's texts rather than blanking the view.
    view->bindNativeAd(nullptr); // nothing to show changes nothing
    EXPECT_EQ(view->lblBody->text(), "Chỉ có nội dung");
}

TEST_F(NativeAdPageTest, ThePageShowsTheExplanationAboveTheAdOrNothingWithoutAnAd) {
    // Without an ad the table has no rows at all, not even the explanation.
    Page* empty = showPage(nullptr, Page::UsingMode::learningScene);
    EXPECT_EQ(empty->tableView()->numberOfRows(0), 0);

    struct Case {
        Page::UsingMode mode;
        qreal topInset;
        const char* screenshot;
        platform::ui::InterfaceStyle style;
    };
    // The learning scene insets the table 16 at the top and the exam scene does not. Each case
    // also runs in a different interface style and saves its own screenshot.
    const Case cases[] = {
        {Page::UsingMode::learningScene, 16, "native-ad-page-light.png", platform::ui::InterfaceStyle::Light},
        {Page::UsingMode::examScene, 0, "native-ad-page-dark.png", platform::ui::InterfaceStyle::Dark},
    };
    for (const Case& c : cases) {
        window->setOverrideInterfaceStyle(c.style);
        Page* page = showPage(nativeAd(fullAssets()), c.mode);
        QCoreApplication::processEvents();
        platform::ui::TableView* table = page->tableView();
        EXPECT_EQ(table->contentInset().top(), c.topInset);
        // Two rows: the explanation is row 0 and the ad is row 1.
        ASSERT_EQ(table->numberOfRows(0), 2);
        auto* explanation =
            qobject_cast<QRVQuestionInterNativeAdAdsExplainationTableViewCell*>(table->cellForRow({0, 0}));
        ASSERT_TRUE(explanation);
        EXPECT_EQ(explanation->lblContent->text(), "Feldane hiển thị quảng cáo để có kinh phí duy trì và "
                                                   "phát triển ứng dụng. Cám ơn bạn thông cảm vì "
                                                   "sự bất tiện này.");
        auto* adCell = qobject_cast<QRVAdNativeAdMediumSizedTableViewCell*>(table->cellForRow({0, 1}));
        ASSERT_TRUE(adCell);
        ASSERT_TRUE(adCell->_nativeAdCustomView);
        EXPECT_EQ(adCell->_nativeAdCustomView->nativeAd(), page->nativeAd);
        // The media fills the ad's width at its ratio, now that the row is laid out.
        const int mediaWidth = adCell->_nativeAdCustomView->mediaView->width();
        // In the laid-out row the media is wider than in the bare-view test, so the height check
        // uses the measured width. For example, 358 wide gives min(179, 215) = 179.
        EXPECT_GT(mediaWidth, 300);
        EXPECT_EQ(adCell->_nativeAdCustomView->constraintMediaViewHeight->constant(),
                  std::min<qreal>(mediaWidth / 2.0, 215));
        // Every text has its room; the rating's star comes from a fallback font.
        const QKAdNativeMediumSizedView* view = adCell->_nativeAdCustomView;
        for (const platform::ui::Label* label : {explanation->lblContent, view->lblTitle.data(),
                                                 view->lblBody.data(), view->lblCallToAction.data()})
            expectLabelReadable(label, 0.5);
        // The subtitle is checked by fitting height and natural width rather than by
        // expectLabelReadable.
        EXPECT_LE(view->lblSubtitle->sizeThatFits(view->lblSubtitle->width()).height(),
                  view->lblSubtitle->height());
        EXPECT_LE(view->lblSubtitle->sizeHint().width(), view->lblSubtitle->width());
        // Nothing of the ad lies over its media.
        const QRect media(view->mediaView->mapTo(window.get(), QPoint()), view->mediaView->size());
        const QRect body(view->lblBody->mapTo(window.get(), QPoint()), view->lblBody->size());
        EXPECT_LE(media.bottom(), body.top());
        // The cell may end at most 30 px below the call-to-action's bottom edge.
        EXPECT_LE(QRect(adCell->mapTo(window.get(), QPoint()), adCell->size()).bottom(),
                  QRect(view->lblCallToAction->mapTo(window.get(), QPoint()), view->lblCallToAction->size())
                          .bottom() +
                      30);
        saveScreenshot(window.get(), c.screenshot);
    }
}
