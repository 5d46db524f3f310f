// The traffic-sign browser: its seven group tabs, the list of each group, the question picture on top, the
// sign row, and opening a sign's detail from the list.
#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSign.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/TableView.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdAccount.h"
#include "Scenes/Sign/QRVSignChildViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "Scenes/Sign/QRVSignImageView.h"
#include "Scenes/Sign/QRVSignItemTableViewCell.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"
#include "SignTestContent.h"

using platform::ui::IndexPath;
using platform::ui::ViewController;

namespace {

class SignBrowserTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The content is made before any screen can read from the database and is held in a
        // member, so it lives as long as the test's screens do.
        content = std::make_unique<SignTestContent>();
        const QRVStoryboard sign(QRVStoryboard::sign);
        sign.registerScreen<QRVSignMasterViewController>();
        sign.registerScreen<QRVSignChildViewController>();
        sign.registerScreen<QRVSignDetailViewController>();
        auto navigation = std::make_unique<QRVNavigationController>(std::make_unique<ViewController>());
        // A non-owning pointer is kept before the unique_ptr is moved into the window, so tests
        // can push onto this navigation controller and read its stack.
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown(); // the screens go before the files their records were read from
        content.reset();
    }

    // Opens the browser as the dashboard and the question page do: pushed from the screen on top.
    QRVSignMasterViewController* openMaster(const std::shared_ptr<QRVQuestion>& question) {
        // This works only because SetUp registered the master screen in the sign storyboard.
        auto master = QKViewController::qk_instantiateFrom<QRVSignMasterViewController>(
            QRVStoryboard(QRVStoryboard::sign));
        // This check is non-fatal because gtest's ASSERT macros need a void function; callers
        // assert on the returned pointer.
        EXPECT_NE(master, nullptr);
        // The question is set before the screen is shown. A null question is the "no question"
        // case, which hides the picture.
        master->referenceQuestion = question;
        master->setHidesBottomBarWhenPushed(true);
        // The master is pushed onto this navigation controller from whatever screen is on top,
        // which is the plain root screen in these tests.
        QRVGUIManager::showViewController(
            std::move(master),
            std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                         navigation->topViewController(), std::nullopt));
        QCoreApplication::processEvents();
        // `master` was moved into the call, so the shown screen is read back from the navigation
        // stack. If the push did not land, the cast gives null.
        return qobject_cast<QRVSignMasterViewController*>(navigation->topViewController());
    }

    static QRVSignChildViewController* shownPage(QRVSignMasterViewController* master) {
        const QList<ViewController*> pages = master->swipeTabBar()->pageViewController()->viewControllers();
        // The page on display is the first controller of the page view. The result is null when
        // the page view is empty or that controller is not a group page.
        return pages.isEmpty() ? nullptr : qobject_cast<QRVSignChildViewController*>(pages.first());
    }

    // The sign codes the rows on screen show, top to bottom.
    static QStringList shownSignIDs(QRVSignChildViewController* page) {
        QStringList ids;
        // Only rows on screen count, in the order the table reports them. Cells of any other type
        // are skipped, so off-screen signs never appear in the list.
        for (const IndexPath& indexPath : page->tableView->indexPathsForVisibleRows())
            if (auto* cell = qobject_cast<QRVSignItemTableViewCell*>(page->tableView->cellForRow(indexPath)))
                ids.append(cell->lblSignID->text());
        return ids;
    }

    std::unique_ptr<SignTestContent> content;
    platform::ui::NavigationController* navigation = nullptr;
};

TEST_F(SignBrowserTest, SevenUpperCasedGroupTabsEachListingItsSignsInStoredOrder) {
    QRVSignMasterViewController* master = openMaster(nullptr);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(master->navigationItem()->title(), "Biển báo giao thông");
    EXPECT_TRUE(master->hidesBottomBarWhenPushed());
    EXPECT_EQ(master->swipeTabBar()->titles(),
              QStringList({"BIỂN BÁO CẤM", "BIỂN BÁO NGUY HIỂM", "BIỂN BÁO HIỆU LỆNH", "BIỂN BÁO CHỈ DẪN",
                           "BIỂN BÁO PHỤ", "VẠCH KẺ ĐƯỜNG", "BIỂN BÁO CAO TỐC"}));
    // The banner of the general unit is asked for as the browser appears.
    EXPECT_EQ(master->adBannerView->adUnitID(), QKAdAccount::generalBannerAdUnitID);

    // Groups are keyed by sign-type raw value, which starts at 1. Tab index 0 maps to key 1 and
    // tab 6 maps to key 7.
    const QMap<int, QStringList> stored = SignTestContent::signIDsByGroup();
    for (int index = 0; index < 7; ++index) {
        SCOPED_TRACE(index);
        // Selecting without animation and then processing events lets the page view swap in the
        // group's page before it is read.
        master->swipeTabBar()->setSelectedIndex(index, false);
        QCoreApplication::processEvents();
        QRVSignChildViewController* page = shownPage(master);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->signType);
        EXPECT_EQ(page->signType->rawValue(), index + 1);
        // Groups without signs list nothing.
        const QStringList expected = stored.value(index + 1);
        // Each sign gets a section of its own, so a group with three signs has three sections, and
        // an empty group has none.
        EXPECT_EQ(page->tableView->numberOfSections(), expected.size());
        EXPECT_EQ(shownSignIDs(page), expected);
    }
}

TEST_F(SignBrowserTest, QuestionPictureShowsOnlyWhenItDecodes) {
    struct Case {
        const char* name;
        std::optional<qint64> questionID;
        bool shown;
    };
    const Case cases[] = {
        {"no question", std::nullopt, false},
        {"question without picture", SignTestContent::kQuestionWithoutPicture, false},
        {"bytes that are no picture", SignTestContent::kQuestionWithBrokenPicture, false},
        {"a picture", SignTestContent::kQuestionWithPicture, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<QRVQuestion> question;
        // Only cases with an ID load a question. A nullopt ID leaves the pointer null, as when the
        // browser is opened from the dashboard.
        if (c.questionID) {
            question = SignTestContent::question(*c.questionID);
            ASSERT_NE(question, nullptr);
        }
        QRVSignMasterViewController* master = openMaster(question);
        ASSERT_NE(master, nullptr);
        EXPECT_EQ(master->imgQuestionImage->isVisible(), c.shown);
        EXPECT_EQ(master->imgQuestionImage->image().isNull(), !c.shown);
        // A decoded picture gets 100 points of height; anything else collapses the picture to 0.
        EXPECT_EQ(master->imgQuestionImage->height(), c.shown ? 100 : 0);
        // The tabs start right under the picture, or right under the navigation bar.
        EXPECT_EQ(master->viewSwipeTabBarContainer->y(), c.shown ? 100 : 0);
        // Popping without animation returns to the root, so each case pushes a fresh master.
        navigation->popViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(SignBrowserTest, TappingASignOpensItsDetailAndBackReturns) {
    QRVSignMasterViewController* master = openMaster(nullptr);
    ASSERT_NE(master, nullptr);
    QRVSignChildViewController* page = shownPage(master);
    ASSERT_NE(page, nullptr);
    // Section 1, row 0 is the second sign of the first group, because each sign sits in its own
    // section.
    auto* second = page->tableView->cellForRow({1, 0});
    ASSERT_NE(second, nullptr);
    tap(second);

    auto* detail = qobject_cast<QRVSignDetailViewController*>(navigation->topViewController());
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->sign, nullptr);
    EXPECT_EQ(detail->sign->signID, SignTestContent::signIDsByGroup().value(1).at(1));
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    ASSERT_NE(detail->presentingConfiguration(), nullptr);
    EXPECT_EQ(detail->presentingConfiguration()->presentingSource(),
              QKCommonPresentingSource::navigationEmbedded);
    // The detail records the group page, not the master, as the screen it came from.
    EXPECT_EQ(detail->presentingConfiguration()->fromVC(), page);

    // Back on the detail pops to the master, and back on the master then pops to the root.
    detail->btnBackTouchUpInside();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->topViewController(), master);
    master->btnBackTouchUpInside();
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(SignBrowserTest, ARowShowsItsSignAndAReusedRowDropsTheOldPicture) {
    // The test content stores three signs in this group: the first has a picture and the third has
    // none.
    const auto signs = QRVDatabaseManager::shared().signs(QRVSignType::cam);
    ASSERT_TRUE(signs);
    ASSERT_EQ(signs->size(), 3u);
    std::shared_ptr<QRVSign> withPicture = signs->at(0);
    std::shared_ptr<QRVSign> withoutPicture = signs->at(2);
    ASSERT_EQ(withoutPicture->signID, SignTestContent::kSignWithoutPicture);

    // The cell is built on its own, outside any table, so only its own reload fills it.
    auto cell = QKTableViewCell::newCell<QRVSignItemTableViewCell>();
    cell->sign = withPicture;
    cell->reloadCellContent();
    EXPECT_FALSE(cell->imgImage->image().isNull());
    EXPECT_EQ(cell->lblSignID->text(), *withPicture->signID);
    EXPECT_EQ(cell->lblTitle->text(), withPicture->name);
    EXPECT_EQ(cell->lblDesc->text(), *withPicture->desc);

    cell->sign = withoutPicture;
    cell->reloadCellContent();
    EXPECT_TRUE(cell->imgImage->image().isNull());
    EXPECT_EQ(cell->lblTitle->text(), withoutPicture->name);

    // A row whose sign has gone keeps what it shows.
    auto gone = std::make_shared<QRVSign>();
    gone->name = QStringLiteral("Đã xoá");
    cell->sign = gone;
    // Dropping the test's only reference is what makes the sign gone. After this, the name given
    // above must never reach the title.
    gone.reset();
    cell->reloadCellContent();
    EXPECT_EQ(cell->lblTitle->text(), withoutPicture->name);
}

} // namespace
