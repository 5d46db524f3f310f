#pragma once

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Exam/ExamTestSupport.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/CollectionViewCell.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/StoreReview.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Exam/QRVExamDashboardV2ViewController.h"
#include "Scenes/Exam/QRVExamResultV2ViewController.h"
#include "Scenes/Exam/QRVExamTakingIntroViewController.h"
#include "Scenes/Exam/QRVExamTakingMasterV2ViewController.h"
#include "Scenes/Exam/QRVExamTimeCountingLabel.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "support/AppServiceRules.h"

#include <QJsonObject>

#include <memory>

// A shown window whose root stands for the learning dashboard (a plain screen in the app's navigation
// controller), the sample content with B2 chosen, the exam screens and the question page in their
// storyboards, analytics in the test's home, a fresh ad manager and store-review record. Storyboard entries
// added here are taken out again afterwards.
class ExamScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        content = std::make_unique<SampleContent>();
        platform::cloud::CloudServices::resetShared();
        services = &platform::cloud::CloudServices::configure(withAppRules());
        QKAdManager::resetShared();
        platform::ads::AdsService::shared().setLoadDelayMilliseconds(0);
        platform::ui::StoreReview::clearRecorded();
        practice.registerScreen<QRVExamDashboardV2ViewController>();
        practice.registerScreen<QRVExamTakingMasterV2ViewController>();
        practice.registerScreen<QRVExamTakingIntroViewController>();
        practice.registerScreen<QRVExamResultV2ViewController>();
        learning.registerScreen<QRVQuestionDetailViewController>();
        learning.registerScreen<QRVQuestionLearningMasterViewController>();
        SampleContent::storeLicense(QRVLicenseType::otoB2);
        auto navigation = std::make_unique<QRVNavigationController>(std::make_unique<QKViewController>());
        this->navigation = navigation.get();
        dashboard = navigation->topViewController();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown();
        for (const char* identifier :
             {"QRVExamDashboardV2ViewController", "QRVExamTakingMasterV2ViewController",
              "QRVExamTakingIntroViewController", "QRVExamResultV2ViewController"})
            practice.registerScreen(identifier, {});
        for (const char* identifier :
             {"QRVQuestionDetailViewController", "QRVQuestionLearningMasterViewController"})
            learning.registerScreen(identifier, {});
        QKAdManager::resetShared();
        platform::cloud::CloudServices::resetShared();
        content.reset();
    }

    // The exam list as the learning dashboard opens it: pushed on its navigation stack.
    QRVExamDashboardV2ViewController* openExamList() {
        auto screen = QKViewController::qk_instantiateFrom<QRVExamDashboardV2ViewController>(practice);
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->setHidesBottomBarWhenPushed(true);
        auto* shown = screen.get();
        QRVGUIManager::showViewController(
            std::move(screen), std::make_shared<QRVPresentingConfiguration>(
                                   QKCommonPresentingSource::navigationEmbedded, dashboard, std::nullopt));
        settle();
        EXPECT_EQ(top(), shown);
        return shown;
    }

    platform::ui::CollectionViewCell* tileAt(QRVExamDashboardV2ViewController* list, int item) {
        return list->collectionView()->cellForItem(platform::ui::IndexPath::forItem(item, 0));
    }
    // Taps the tile; answers the taking screen when one came up.
    QRVExamTakingMasterV2ViewController* tapTile(QRVExamDashboardV2ViewController* list, int item) {
        platform::ui::CollectionViewCell* tile = tileAt(list, item);
        EXPECT_TRUE(tile) << item;
        if (!tile)
            return nullptr;
        tap(tile);
        settle();
        return qobject_cast<QRVExamTakingMasterV2ViewController*>(top());
    }

    // Starts the ads service and keeps an interstitial of each exam unit ready.
    void readyInterstitials() {
        bool started = false;
        QKAdManager::shared().startAdService(std::nullopt, std::nullopt, {}, [&] { started = true; });
        ASSERT_TRUE(waitFor([&] { return started; }));
        QKAdManager::shared().preloadInterstitialAd(QKAdAccount::examInterstitialAdUnitID);
        QKAdManager::shared().preloadInterstitialAd(QKAdAccount::examResultInterstitialAdUnitID);
        settle();
    }
    void closeFullScreenAd() {
        UiTest::closeFullScreenAd();
        settle();
    }

    // Lets pushes, ads and the clock's frames land.
    static void settle() { QTest::qWait(40); }
    platform::ui::ViewController* top() const { return window->topMostViewController(); }
    platform::ui::AlertController* shownAlert() const {
        return qobject_cast<platform::ui::AlertController*>(top());
    }
    // Taps the alert's button of that title.
    void answerAlert(const QString& title) {
        ASSERT_TRUE(shownAlert());
        QAbstractButton* b = nullptr;
        for (QAbstractButton* candidate : shownAlert()->view()->findChildren<QAbstractButton*>())
            if (candidate->isVisible() && candidate->text() == title)
                b = candidate;
        ASSERT_TRUE(b) << title.toStdString();
        tap(b);
        settle();
        flushDeletes();
    }

    // Presses the intro's start button; the exam clock starts at the clock's time now.
    void start(QRVExamTakingMasterV2ViewController* taking) {
        examStart = clock.now();
        ASSERT_TRUE(taking->examIntroViewController());
        tap(taking->examIntroViewController()->btnStart());
        settle();
        ASSERT_TRUE(taking->examStarted());
    }
    // The question cell of the page on show.
    QRVQuestionTableViewCell* questionCell(QRVExamTakingMasterV2ViewController* taking) {
        QRVQuestionDetailViewController* page = taking->currentPage();
        if (!page || !page->tableView())
            return nullptr;
        return qobject_cast<QRVQuestionTableViewCell*>(page->tableView()->cellForRow({0, 0}));
    }
    // Taps an option of the question on show, as a learner would.
    void tapOption(QRVExamTakingMasterV2ViewController* taking, int option) {
        QRVQuestionTableViewCell* cell = questionCell(taking);
        ASSERT_TRUE(cell);
        QRVQuestionOptionView* view = cell->optionView(static_cast<QRVQuestionOptionIndex>(option));
        ASSERT_TRUE(view && view->isVisible()) << option;
        tap(view);
        settle();
    }

    // Analytics events of that name, in order.
    QList<QJsonObject> events(const QString& name) const {
        QList<QJsonObject> found;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(services->analytics().filePath()))
            if (entry.value("type").toString() == "event" && entry.value("name").toString() == name)
                found << entry;
        return found;
    }

    const QRVStoryboard practice = QRVStoryboard::driverLicensePractice;
    const QRVStoryboard learning = QRVStoryboard::learning;
    std::unique_ptr<SampleContent> content;
    platform::cloud::CloudServices* services = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
    platform::ui::ViewController* dashboard = nullptr;
    double examStart = 0;
};
