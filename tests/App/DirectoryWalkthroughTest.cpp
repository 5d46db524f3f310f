// The directory as a learner finds it on a fresh home: the launch fills the cloud with the community sample,
// the directory tab shows the listings best ranked first, a province narrows them, and a listing opens with
// its reviews, eight and then the rest. Screenshots of each step, light and dark, go to
// build/screenshots/walk-directory-*.png.
#include "App/QRVAppDelegate.h"
#include "Common/QRVStoryboard.h"
#include "Common/QRVThemeManager.h"
#include "Data/QRVConfigurationManager.h"
#include "DirectoryWalkthroughSupport.h"
#include "Managers/QRVBusiness.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Managers/QRVReview.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/BusinessReview/AdminDivision/QRVAdminDivisionPickerView.h"
#include "Scenes/BusinessReview/BusinessDetail/QRVBusinessDetailViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "support/Screenshots.h"

namespace {

using platform::ui::InterfaceStyle;

class DirectoryWalkthroughTest : public DirectoryWalkTest {
protected:
    void shoot(const QString& name) {
        QTest::qWait(150);
        flushDeletes();
        expectLabelsReadable(window.get(), 3);
        saveScreenshot(window.get(), "walk-directory-" + name + "-" + look + ".png");
    }

    void walk(InterfaceStyle style) {
        ASSERT_TRUE(launchToDirectoryTab(style));

        // The directory tab: the sample's listings, best ranked first.
        auto* listing = waitForTop<QRVBusinessListingViewController>();
        ASSERT_TRUE(listing);
        settle(listing);
        ASSERT_EQ(listing->businessList.size(), 8u);
        EXPECT_TRUE(listing->isCanLoadMoreData);
        EXPECT_EQ(listing->businessList[0]->name, "Trung tâm đào tạo lái xe Sao Mai");
        EXPECT_EQ(listing->businessList[1]->name, "Trường dạy lái xe Phú Mỹ Xanh");
        shoot("01-listing");
        // Scrolling to the end brings the rest: every enabled listing of the sample, and only those.
        rowCell(listing->tableView, int(listing->tableViewData.size()) - 1);
        settle(listing);
        EXPECT_EQ(listing->businessList.size(), 12u);
        for (const auto& business : listing->businessList)
            EXPECT_EQ(business->publishStatus, QRVContentEnableStatus::enable);
        listing->tableView->setContentOffset(QPointF(0, 0));

        // The province list, and Hà Nội in it.
        tap(listing->adminDivisionPickerView->containerViews[0]);
        ASSERT_TRUE(waitForTop<platform::ui::AlertController>());
        shoot("02-province-picker");
        QAbstractButton* hanoi = nullptr;
        for (QAbstractButton* candidate : top()->view()->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text() == "Hà Nội")
                hanoi = candidate;
        ASSERT_TRUE(hanoi);
        tap(hanoi);
        ASSERT_EQ(waitForTop<QRVBusinessListingViewController>(), listing);
        settle(listing);
        ASSERT_EQ(listing->businessList.size(), 4u);
        for (const auto& business : listing->businessList)
            EXPECT_EQ(business->provinceName, "Hà Nội");
        shoot("03-listing-ha-noi");

        // The best ranked listing of Hà Nội, its profile, contacts and reviews.
        tap(rowCell(listing->tableView, 1));
        auto* detail = waitForTop<QRVBusinessDetailViewController>();
        ASSERT_TRUE(detail);
        ASSERT_EQ(detail->business, listing->businessList[0]);
        shoot("04-detail");
        // The reviews load when their spinner comes into view.
        EXPECT_FALSE(detail->isDidLoadData);
        rowCell(detail->tableView, int(detail->tableViewData.size()) - 1);
        settle(detail);
        EXPECT_EQ(detail->_reviewList.size(), 8u);
        const int firstReview = int(detail->tableViewData.size()) - 9; // eight reviews and the spinner
        detail->tableView->scrollToRow({0, firstReview}, platform::ui::TableView::ScrollPosition::Top, false);
        shoot("05-detail-reviews");
        rowCell(detail->tableView, int(detail->tableViewData.size()) - 1);
        settle(detail);
        EXPECT_EQ(detail->_reviewList.size(), 9u); // the hidden tenth review never shows
        EXPECT_FALSE(detail->isCanLoadMoreData);
        detail->tableView->scrollToRow({0, int(detail->tableViewData.size()) - 1},
                                       platform::ui::TableView::ScrollPosition::Bottom, false);
        shoot("06-detail-last-reviews");
    }
};

} // namespace

TEST_F(DirectoryWalkthroughTest, ListingFilterAndReviewsLight) {
    walk(InterfaceStyle::Light);
}

TEST_F(DirectoryWalkthroughTest, ListingFilterAndReviewsDark) {
    walk(InterfaceStyle::Dark);
}
