// The three-step study guide: presented as a sheet by the hub, three pages that stop at both ends, and an
// indicator that follows the page once a swipe is over.
#include "Platform/UI/Label.h"
#include "Platform/UI/PageControl.h"
#include "ReferenceTestSupport.h"
#include "Scenes/Sign/QRVSignImageView.h"

using Step = QRV3BuocOnThiMasterViewController::Step;
using platform::ui::ViewController;

namespace {

class StudyGuideTest : public ReferenceScreenTest {
protected:
    // Opened as the dashboard opens it on the first run.
    QRV3BuocOnThiMasterViewController* openGuide() {
        QRVGUIManager::show3BuocOnThi(std::make_shared<QRVPresentingConfiguration>(
            QKCommonPresentingSource::modalView, navigation->topViewController(), std::nullopt));
        QCoreApplication::processEvents();
        auto* sheet = qobject_cast<platform::ui::NavigationController*>(
            navigation->topViewController()->presentedViewController());
        return sheet ? qobject_cast<QRV3BuocOnThiMasterViewController*>(sheet->topViewController()) : nullptr;
    }

    static QRV3BuocOnThiChildViewController* shownPage(QRV3BuocOnThiMasterViewController* guide) {
        return qobject_cast<QRV3BuocOnThiChildViewController*>(
            guide->pageViewController()->viewControllers().value(0));
    }

    // Swipes across the middle of the page: towards the next page, or back to the previous one.
    void swipe(bool forward) {
        if (forward)
            drag({330, 420}, {40, 420});
        else
            drag({60, 420}, {350, 420});
        QCoreApplication::processEvents();
        flushDeletes();
    }
};

TEST_F(StudyGuideTest, ThreeStepsThatStopAtBothEndsWithTheIndicatorFollowing) {
    QRV3BuocOnThiMasterViewController* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    ASSERT_NE(guide->navigationController(), nullptr);
    EXPECT_EQ(guide->navigationController()->modalPresentationStyle(),
              platform::ui::ModalPresentationStyle::PageSheet);
    EXPECT_EQ(guide->pageControlIndicator->numberOfPages(), 3);

    auto expectShown = [guide](Step step) {
        QRV3BuocOnThiChildViewController* page = shownPage(guide);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->step, step);
        EXPECT_EQ(guide->curStep, step);
        EXPECT_EQ(guide->pageControlIndicator->currentPage(), int(step));
        EXPECT_EQ(page->lblTitle->text(), QRV3BuocOnThiMasterViewController::title(step));
        EXPECT_EQ(page->lblDesciption->text(), QRV3BuocOnThiMasterViewController::advice(step));
        EXPECT_FALSE(page->imgImage->image().isNull());
    };
    {
        SCOPED_TRACE("first page");
        expectShown(Step::step1);
    }
    swipe(false); // nothing before the first step
    {
        SCOPED_TRACE("back on the first page");
        expectShown(Step::step1);
    }
    swipe(true);
    {
        SCOPED_TRACE("second page");
        expectShown(Step::step2);
    }
    swipe(true);
    {
        SCOPED_TRACE("third page");
        expectShown(Step::step3);
    }
    swipe(true); // nothing after the last step
    {
        SCOPED_TRACE("forward on the third page");
        expectShown(Step::step3);
    }
    // A swipe let go too early stays on its page, and so does the indicator.
    drag({300, 420}, {250, 420});
    flushDeletes();
    {
        SCOPED_TRACE("interrupted swipe");
        expectShown(Step::step3);
    }
    swipe(false);
    {
        SCOPED_TRACE("back to the second page");
        expectShown(Step::step2);
    }
}

TEST_F(StudyGuideTest, StepTextsAndTheirRawValues) {
    EXPECT_EQ(QRV3BuocOnThiMasterViewController::step(0), Step::step1);
    EXPECT_EQ(QRV3BuocOnThiMasterViewController::step(2), Step::step3);
    EXPECT_EQ(QRV3BuocOnThiMasterViewController::step(-1), std::nullopt);
    EXPECT_EQ(QRV3BuocOnThiMasterViewController::step(3), std::nullopt);
    EXPECT_EQ(QRV3BuocOnThiMasterViewController::imageName(Step::step2), "img_on_thi_3_buoc_step_2");
    // The last advice ends in the wish, in capitals, on a line of its own.
    const QStringList lines = QRV3BuocOnThiMasterViewController::advice(Step::step3).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines.at(1), "CHÚC CÁC BẠN TỰ TIN VÀ THI TỐT!");
    EXPECT_FALSE(QRV3BuocOnThiMasterViewController::advice(Step::step1).contains('\n'));
}

TEST_F(StudyGuideTest, TheBackButtonDismissesTheSheet) {
    QRV3BuocOnThiMasterViewController* guide = openGuide();
    ASSERT_NE(guide, nullptr);
    QAbstractButton* back = button(QStringLiteral("Quay lại"));
    ASSERT_NE(back, nullptr);
    tap(back);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->topViewController()->presentedViewController(), nullptr);
}

} // namespace
