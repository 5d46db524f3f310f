#pragma once

#include "Common/QRVFlowNavigationHandleable.h"
#include "Common/QRVGUIManager.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QRVPromotionAdManager.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/CollectionView.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/NavigationItem.h"
#include "Platform/UI/StoreReview.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Platform/UI/UrlOpener.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"
#include "Scenes/Sign/QRVSignMasterViewController.h"
#include "support/AppServiceRules.h"

#include <QJsonObject>

#include <memory>
#include <optional>
#include <vector>

// A screen that stands in for one another helper's feature provides (the learning pager, the exam list, the
// tips, the three-step guide): it keeps the configuration it was shown with and its identifier as its name.
class DashboardStandInScreen : public QKViewController, public QRVFlowNavigationHandleable {
public:
    explicit DashboardStandInScreen(const QString& identifier) {
        setObjectName(identifier);
        setTitle(identifier);
    }
};

// A shown window whose root is the dashboard in the program's navigation controller, over the built sample
// bundle with a fresh learner history, cloud services in the test's home, a fresh ad manager (no interstitial
// is loaded, so ads complete at once) and a fresh promotion cache. The stand-ins and the screens the
// dashboard opens are put in their storyboards and taken out again afterwards.
class DashboardTest : public UiTest {
protected:
    struct Entry {
        QRVStoryboard storyboard;
        QString identifier;
    };
    static inline const QString kPager = QStringLiteral("QRVQuestionLearningMasterViewController");
    static inline const QString kExamList = QStringLiteral("QRVExamDashboardV2ViewController");
    static inline const QString kTipTheory = QStringLiteral("QRVTipTheoryViewController");
    static inline const QString kTipPractice = QStringLiteral("QRVTipPracticeViewController");
    static inline const QString kGuide = QStringLiteral("QRV3BuocOnThiMasterViewController");

    void SetUp() override {
        UiTest::SetUp();
        QRVDatabaseManager::shared().resetForTesting();
        platform::cloud::CloudServices::resetShared();
        services = &platform::cloud::CloudServices::configure(withAppRules());
        QKAdManager::resetShared();
        QRVPromotionAdManager::resetShared();
        platform::ui::StoreReview::clearRecorded();
        platform::ui::UrlOpener::clearOpenedUrls();
        QRVStoryboard(QRVStoryboard::learning).registerScreen<QRVLicenseLearningDashboardViewController>();
        QRVStoryboard(QRVStoryboard::setting).registerScreen<QRVDriverLicenseSettingViewController>();
        QRVStoryboard(QRVStoryboard::sign).registerScreen<QRVSignMasterViewController>();
        for (const Entry& entry : standIns())
            entry.storyboard.registerScreen(entry.identifier, [identifier = entry.identifier] {
                return std::make_unique<DashboardStandInScreen>(identifier);
            });
    }
    void TearDown() override {
        UiTest::TearDown();
        for (const Entry& entry : standIns())
            entry.storyboard.registerScreen(entry.identifier, {});
        for (const auto& [storyboard, identifier] :
             {std::pair{QRVStoryboard::learning, "QRVLicenseLearningDashboardViewController"},
              std::pair{QRVStoryboard::setting, "QRVDriverLicenseSettingViewController"},
              std::pair{QRVStoryboard::sign, "QRVSignMasterViewController"}})
            QRVStoryboard(storyboard).registerScreen(QString::fromLatin1(identifier), {});
        QRVPromotionAdManager::resetShared();
        QKAdManager::resetShared();
        platform::cloud::CloudServices::resetShared();
        QRVDatabaseManager::shared().resetForTesting();
    }

    static std::vector<Entry> standIns() {
        return {{QRVStoryboard::learning, kPager},
                {QRVStoryboard::driverLicensePractice, kExamList},
                {QRVStoryboard::tip, kTipTheory},
                {QRVStoryboard::tip, kTipPractice},
                {QRVStoryboard::about, kGuide}};
    }

    // The launch as far as the dashboard needs it: the session counted, the licence stored as the picker
    // stores it (none removes it), the folders and databases opened.
    static void launch(qint64 session, std::optional<QRVLicenseType> license) {
        QRVConfigurationManager::setSessionCounting(session);
        QRVDatabaseManager::shared().setConfiguration(
            QRVConfiguration(license ? QVariant(license->rawValue()) : QVariant(),
                             QRVConfiguration::ConfigurationType::licenseIsLearning, true));
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
    }

    // The dashboard made from its storyboard, as the tab bar makes it, at the root of a navigation stack.
    QRVLicenseLearningDashboardViewController* showDashboard() {
        auto screen = QKViewController::qk_instantiateFrom<QRVLicenseLearningDashboardViewController>(
            QRVStoryboard(QRVStoryboard::learning));
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        auto* shown = screen.get();
        auto navigation = std::make_unique<QRVNavigationController>(std::move(screen));
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
        QCoreApplication::processEvents();
        return shown;
    }

    // Leaves the dashboard for a pushed screen and comes back, as a learner does after studying.
    void goAwayAndBack() {
        navigation->pushViewController(std::make_unique<DashboardStandInScreen>(QStringLiteral("away")),
                                       false);
        QCoreApplication::processEvents();
        navigation->popViewController(false);
        QCoreApplication::processEvents();
        flushDeletes();
    }

    platform::ui::TableView* table(QRVLicenseLearningDashboardViewController* dashboard) const {
        return dashboard->tableView();
    }

    // The row's cell, scrolled on screen first.
    template <class Cell = platform::ui::TableViewCell>
    Cell* cellAt(platform::ui::TableView* tableView, int row) {
        const platform::ui::IndexPath indexPath{0, row};
        tableView->scrollToRow(indexPath, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(tableView->cellForRow(indexPath));
    }

    // The screen on top of the navigation stack, or the one presented over everything.
    platform::ui::ViewController* topScreen() const { return window->topMostViewController(); }
    // How the screen was presented: a screen the hub presents sits in a navigation controller of its own.
    static platform::ui::ModalPresentationStyle presentationStyleOf(platform::ui::ViewController* screen) {
        platform::ui::ViewController* navigation = screen->navigationController();
        return (navigation ? navigation : screen)->modalPresentationStyle();
    }
    platform::ui::AlertController* shownAlert() const {
        return qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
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

    platform::cloud::CloudServices* services = nullptr;
    platform::ui::NavigationController* navigation = nullptr;
};
