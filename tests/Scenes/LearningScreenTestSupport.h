#pragma once

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/Sign/QRVSignDetailViewController.h"
#include "support/AppServiceRules.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// A shown window whose root stands for the learning dashboard (a plain screen in the kit's navigation
// controller), the question page and the pager in storyboard learning and the sign detail in storyboard sign,
// the sample content built beside the test programs with a fresh learner history, analytics in the test's
// home and a fresh ad manager. Storyboard entries added here are taken out again afterwards.
class LearningScreenTest : public UiTest {
protected:
    using Mode = QRVQuestionLearningMasterViewController::UsingMode;
    using Questions = std::vector<std::shared_ptr<QRVQuestion>>;

    void SetUp() override {
        UiTest::SetUp();
        m_previousBundle = qgetenv("TARVELA_BUNDLE");
        qunsetenv("TARVELA_BUNDLE");
        platform::cloud::CloudServices::resetShared();
        services = &platform::cloud::CloudServices::configure(withAppRules());
        QKAdManager::resetShared();
        QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank600;
        learning.registerScreen<QRVQuestionDetailViewController>();
        learning.registerScreen<QRVQuestionLearningMasterViewController>();
        sign.registerScreen<QRVSignDetailViewController>();
        auto navigation = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        dashboard = navigation->topViewController();
        this->navigation = navigation.get();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown();
        learning.registerScreen(QStringLiteral("QRVQuestionDetailViewController"), {});
        learning.registerScreen(QStringLiteral("QRVQuestionLearningMasterViewController"), {});
        sign.registerScreen(QStringLiteral("QRVSignDetailViewController"), {});
        QKAdManager::resetShared();
        platform::cloud::CloudServices::resetShared();
        QRVDatabaseManager::shared().resetForTesting();
        QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank600;
        if (!m_previousBundle.isEmpty())
            qputenv("TARVELA_BUNDLE", m_previousBundle);
    }

    // Opens the sample content with the licence class stored as being learned (or none).
    static void launch(std::optional<QRVLicenseType> license) {
        QRVDatabaseManager& manager = QRVDatabaseManager::shared();
        manager.resetForTesting();
        if (license)
            manager.setConfiguration(QRVConfiguration(
                qlonglong(license->rawValue()), QRVConfiguration::ConfigurationType::licenseIsLearning));
        manager.prepareDatabaseDirectories();
        manager.setUpDatabases();
    }

    // The pager as the dashboard opens it, pushed over the dashboard through the hub.
    QRVQuestionLearningMasterViewController*
    openPager(Mode mode, std::optional<QRVLicenseType> license,
              std::optional<QRVQuestionType> questionType = {}, int initializePageIndex = 0,
              std::optional<Questions> examResultQuestionList = std::nullopt,
              std::shared_ptr<QRVQuestion> prePickedQuestion = nullptr) {
        QRVGUIManager::showQuestionLearning(
            mode, initializePageIndex, examResultQuestionList, prePickedQuestion, license, questionType, 1000,
            std::make_shared<QRVPresentingConfiguration>(QKCommonPresentingSource::navigationEmbedded,
                                                         dashboard, std::nullopt));
        QCoreApplication::processEvents();
        return qobject_cast<QRVQuestionLearningMasterViewController*>(navigation->topViewController());
    }
    // Pops the pager and lets it go.
    void closePager() {
        navigation->popToRootViewController(false);
        flushDeletes();
    }

    static QRVQuestionDetailViewController* frontPage(QRVQuestionLearningMasterViewController* pager) {
        const auto pages = pager->pageViewController->viewControllers();
        return pages.isEmpty() ? nullptr : qobject_cast<QRVQuestionDetailViewController*>(pages.first());
    }
    static QList<qint64> ids(const Questions& list) {
        QList<qint64> found;
        for (const auto& q : list)
            found << q->questionID;
        return found;
    }

    // The row's cell, scrolled on screen first.
    template <class Cell = platform::ui::TableViewCell>
    Cell* cellAt(platform::ui::TableView* table, int row) {
        table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(table->cellForRow({0, row}));
    }
    QRVQuestionTableViewCell* questionCell(QRVQuestionDetailViewController* page) {
        return page ? cellAt<QRVQuestionTableViewCell>(page->tableView(), 0) : nullptr;
    }
    // Taps an option of the page's question as a person would.
    void tapOption(QRVQuestionDetailViewController* page, int option) {
        QRVQuestionTableViewCell* cell = questionCell(page);
        ASSERT_TRUE(cell);
        tap(cell->optionView(QRVQuestionOptionIndex(option))->btnCover);
        QCoreApplication::processEvents();
    }

    // Names of the analytics events logged so far, in order.
    QStringList events() const {
        QStringList names;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(services->analytics().filePath()))
            if (entry.value("type").toString() == "event")
                names << entry.value("name").toString();
        return names;
    }

    const QRVStoryboard learning = QRVStoryboard::learning;
    const QRVStoryboard sign = QRVStoryboard::sign;
    platform::cloud::CloudServices* services = nullptr;
    platform::ui::ViewController* dashboard = nullptr;
    platform::ui::NavigationController* navigation = nullptr;

private:
    QByteArray m_previousBundle;
};
