// The whole app as a learner goes through it on a first run: the launch, the splash and its tracking card,
// the licence picker, the dashboard and its study guide, a topic studied with an answer, a mock exam taken,
// and the dashboard again, with a screenshot of every screen on the way (build/screenshots/walk-*.png).
#include "App/QRVAppDelegate.h"
#include "AppTestSupport.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVQuestion.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PageViewController.h"
#include "Platform/UI/TabBar.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/BusinessReview/BusinessListing/QRVBusinessListingViewController.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardShortcutsTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"
#include "Scenes/Exam/QRVExamResultV2ViewController.h"
#include "Scenes/Exam/QRVExamTakingIntroViewController.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "Scenes/Splash/QRVSplashScreenViewController.h"
#include "Scenes/StudyGuide/QRV3BuocOnThiMasterViewController.h"
#include "Scenes/TabBar/QRVTabBarViewController.h"
#include "support/Screenshots.h"

namespace {

using platform::ui::ViewController;

class LearnerWalkthroughTest : public AppProcessTest {
protected:
    // Lets pushes, presentations and ads land, then saves what the window shows.
    void shoot(const QString& name) {
        QTest::qWait(120);
        flushDeletes();
        saveScreenshot(window.get(), "walk-" + name + ".png");
        ++shots;
    }

    // The visible full-screen ad, closed as a person closes it; false when none shows.
    bool closeAdIfShown(const QString& name) {
        QWidget* ad = nullptr;
        waitFor(
            [&] {
                for (QWidget* candidate : window->findChildren<QWidget*>("fullScreenAd"))
                    if (candidate->isVisible())
                        ad = candidate;
                return ad != nullptr;
            },
            500);
        if (!ad)
            return false;
        ++ads;
        shoot(name);
        auto* close = ad->findChild<QAbstractButton*>("adCloseButton");
        EXPECT_TRUE(close);
        if (close)
            tap(close);
        QTest::qWait(60);
        return true;
    }

    // The table row's cell, scrolled into view.
    template <class Cell = platform::ui::TableViewCell>
    Cell* rowCell(platform::ui::TableView* table, platform::ui::IndexPath indexPath) {
        table->scrollToRow(indexPath, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(table->cellForRow(indexPath));
    }

    // Taps an option of the question on show.
    void tapOption(QRVQuestionTableViewCell* cell, int option) {
        ASSERT_TRUE(cell);
        QRVQuestionOptionView* view = cell->optionView(static_cast<QRVQuestionOptionIndex>(option));
        ASSERT_TRUE(view && view->isVisible()) << option;
        tap(view->btnCover);
        QTest::qWait(60);
    }

    // Taps the button of that title in the alert on show.
    void answerAlert(const QString& title) {
        auto* alert = waitForTop<platform::ui::AlertController>();
        ASSERT_TRUE(alert);
        QAbstractButton* choice = nullptr;
        for (QAbstractButton* candidate : alert->view()->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text() == title)
                choice = candidate;
        ASSERT_TRUE(choice) << title.toStdString();
        tap(choice);
        QTest::qWait(60);
        flushDeletes();
    }

    int shots = 0;
    int ads = 0;
};

} // namespace

TEST_F(LearnerWalkthroughTest, FirstRunStudyAndExamAsALearnerDoes) {
    // The launch, as the entry point runs it (the test's window stands in for the app's).
    QRVAppDelegate delegate;
    ASSERT_TRUE(delegate.didFinishLaunching({}));
    ASSERT_EQ(QRVConfigurationManager::sessionCounting(), 1);
    window->setRootViewController(QRVStoryboard(QRVStoryboard::main)
                                      .storyboard()
                                      .instantiateViewController("QRVSplashScreenViewController"));
    auto* splash = qobject_cast<QRVSplashScreenViewController*>(window->rootViewController());
    ASSERT_TRUE(splash);

    // The tracking card, then the platform's prompt.
    ASSERT_TRUE(waitFor([&] { return splash->attMessageVC()->view()->isVisible(); }));
    shoot("01-splash");
    QTest::qWait(0);
    tap(splash->attMessageVC()->btnContinue.data());
    QAbstractButton* allow = waitForButton("trackingAllowButton");
    ASSERT_TRUE(allow);
    shoot("02-tracking-prompt");
    tap(allow);

    // One second later, the licence picker of the first run.
    ASSERT_TRUE(waitFor([&] { return splash->isRouteTimerScheduled(); }));
    clock.advance(QRVSplashScreenViewController::kRouteDelay);
    auto* picker = waitForTop<QRVLicensePickerViewController>();
    ASSERT_TRUE(picker);
    EXPECT_TRUE(picker->isFirstTime());
    shoot("03-licence-picker");
    platform::ui::TableViewCell* b2 = rowCell(picker->tableView(), {1, 1});
    ASSERT_TRUE(b2);
    tap(b2);
    ASSERT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType::otoB2);
    shoot("04-licence-chosen");
    ASSERT_TRUE(picker->btnFooterCenter()->isVisible());
    tap(picker->btnFooterCenter());

    // The tab bar with the dashboard; in the first session the study guide follows by itself.
    auto* tabBar = qobject_cast<QRVTabBarViewController*>(window->rootViewController());
    ASSERT_TRUE(waitFor(
        [&] { return (tabBar = qobject_cast<QRVTabBarViewController*>(window->rootViewController())); }));
    auto* dashboard = waitForTop<QRVLicenseLearningDashboardViewController>();
    ASSERT_TRUE(dashboard);
    shoot("05-dashboard");
    clock.advance(QRVLicenseLearningDashboardViewController::show3BuocOnThiDelay);
    auto* guide = waitForTop<QRV3BuocOnThiMasterViewController>();
    ASSERT_TRUE(guide);
    shoot("06-study-guide");
    tapBack();
    ASSERT_EQ(waitForTop<QRVLicenseLearningDashboardViewController>(), dashboard);
    ASSERT_TRUE(dashboard->dashboardPracticeSummary());
    const qint64 learnedBefore = dashboard->dashboardPracticeSummary()->learnedCount;

    // A topic: the dashboard's interstitial, then the question pager.
    ASSERT_FALSE(dashboard->dashboardItems().empty());
    int topicRow = -1;
    for (int row = 0; row < int(dashboard->tableViewData().size()); ++row)
        if (rowCell(dashboard->tableView(), {0, row}) && topicRow < 0 && row >= 4)
            topicRow = row;
    ASSERT_GE(topicRow, 0);
    tap(rowCell(dashboard->tableView(), {0, topicRow}));
    closeAdIfShown("06a-interstitial-before-study");
    auto* pager = waitForTop<QRVQuestionLearningMasterViewController>();
    ASSERT_TRUE(pager);
    QTest::qWait(100);
    shoot("07-question");
    auto pages = pager->pageViewController->viewControllers();
    ASSERT_FALSE(pages.isEmpty());
    auto* page = qobject_cast<QRVQuestionDetailViewController*>(pages.first());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->question());
    const qint64 studiedID = page->question()->questionID;
    tapOption(rowCell<QRVQuestionTableViewCell>(page->tableView(), {0, 0}), 1);
    shoot("08-question-answered");
    page->tableView()->scrollToRow({0, 1}, platform::ui::TableView::ScrollPosition::Top, false);
    shoot("09-question-explanation");
    tapBack();

    // Back on the dashboard, the answer counts.
    ASSERT_EQ(waitForTop<QRVLicenseLearningDashboardViewController>(), dashboard);
    EXPECT_EQ(dashboard->dashboardPracticeSummary()->learnedCount, learnedBefore + 1);
    dashboard->tableView()->scrollToRow({0, 0}, platform::ui::TableView::ScrollPosition::Top, false);
    shoot("10-dashboard-after-study");

    // A mock exam from the shortcuts card.
    auto* shortcuts =
        rowCell<QRVLicenseLearningDashboardShortcutsTableViewCell>(dashboard->tableView(), {0, 0});
    ASSERT_TRUE(shortcuts);
    const qint64 examsBefore = dashboard->dashboardPracticeSummary()->examFinishCount;
    tap(shortcuts->btnTakeExam);
    auto* examList = waitForTop<QRVExamDashboardV2ViewController>();
    ASSERT_TRUE(examList);
    shoot("11-exam-list");
    platform::ui::CollectionViewCell* tile =
        examList->collectionView()->cellForItem(platform::ui::IndexPath::forItem(1, 0));
    ASSERT_TRUE(tile);
    tap(tile);
    closeAdIfShown("11a-interstitial-before-exam");
    auto* taking = waitForTop<QRVExamTakingMasterV2ViewController>();
    ASSERT_TRUE(taking);
    shoot("12-exam-intro");
    ASSERT_TRUE(taking->examIntroViewController());
    tap(taking->examIntroViewController()->btnStart());
    ASSERT_TRUE(waitFor([&] { return taking->examStarted(); }));
    QTest::qWait(100);
    ASSERT_TRUE(taking->currentPage());
    ASSERT_TRUE(taking->currentPage()->question());
    const qint64 examAnsweredID = taking->currentPage()->question()->questionID;
    tapOption(rowCell<QRVQuestionTableViewCell>(taking->currentPage()->tableView(), {0, 0}), 1);
    shoot("13-exam-question");
    tap(taking->btnSubmit());
    answerAlert("Có");
    closeAdIfShown("13a-interstitial-before-result");
    auto* result = waitForTop<QRVExamResultV2ViewController>();
    ASSERT_TRUE(result);
    shoot("14-exam-result");

    // Back to the dashboard, which counts the exam and the exam's one answer as learned (unless the same
    // question was studied before); the unanswered questions are not learned.
    tapBack();
    if (qobject_cast<QRVExamDashboardV2ViewController*>(top()))
        tapBack();
    ASSERT_EQ(waitForTop<QRVLicenseLearningDashboardViewController>(), dashboard);
    EXPECT_EQ(dashboard->dashboardPracticeSummary()->examFinishCount, examsBefore + 1);
    EXPECT_EQ(dashboard->dashboardPracticeSummary()->learnedCount,
              learnedBefore + (examAnsweredID == studiedID ? 1 : 2));
    dashboard->tableView()->scrollToRow({0, 0}, platform::ui::TableView::ScrollPosition::Top, false);
    shoot("15-dashboard-after-exam");

    // The other two tabs.
    const QList<QAbstractButton*> tabs = tabBar->tabBar()->findChildren<QAbstractButton*>("tabButton");
    ASSERT_EQ(tabs.size(), 3);
    tap(tabs[1]);
    ASSERT_TRUE(waitForTop<QRVBusinessListingViewController>());
    shoot("16-directory");
    tap(tabs[2]);
    ASSERT_TRUE(waitForTop<QRVAboutViewController>());
    shoot("17-about");
    EXPECT_EQ(shots, 17 + ads);
}
