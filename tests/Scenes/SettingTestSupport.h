#pragma once

#include "Common/QRVGUIManager.h"
#include "Common/QRVPresentingConfiguration.h"
#include "Common/QRVStoryboard.h"
#include "Data/QRVConfiguration.h"
#include "Data/QRVDatabaseManager.h"
#include "Managers/QKUserFeedbackManagerV2.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/CloudServices.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKAdKit/QKAdManager.h"
#include "QKKit/Base/QKNavigationController.h"
#include "QKKit/Base/QKViewController.h"
#include "Scenes/Setting/QRVDriverLicenseSettingViewController.h"
#include "Scenes/Setting/QRVLicensePickerViewController.h"
#include "support/AppServiceRules.h"

#include <QJsonObject>
#include <QStringList>

#include <memory>
#include <optional>

// A shown window whose root stands for the learning dashboard (a plain screen in the kit's navigation
// controller), the two settings screens in the setting storyboard, a fresh settings store, analytics in the
// test's home and a fresh ad manager. Storyboard entries added here are taken out again afterwards.
class SettingScreenTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        QRVDatabaseManager::shared().resetForTesting();
        platform::cloud::CloudServices::resetShared();
        services = &platform::cloud::CloudServices::configure(withAppRules());
        QKAdManager::resetShared();
        QKUserFeedbackManagerV2::extraAttributes.reset();
        setting.registerScreen<QRVLicensePickerViewController>();
        setting.registerScreen<QRVDriverLicenseSettingViewController>();
        auto navigation = std::make_unique<QKNavigationController>(std::make_unique<QKViewController>());
        dashboard = navigation->topViewController();
        window->setRootViewController(std::move(navigation));
    }
    void TearDown() override {
        UiTest::TearDown();
        for (const char* identifier :
             {"QRVLicensePickerViewController", "QRVDriverLicenseSettingViewController"})
            setting.registerScreen(identifier, {});
        QRVStoryboard(QRVStoryboard::main).registerScreen(QStringLiteral("QRVTabBarViewController"), {});
        QKAdManager::resetShared();
        platform::cloud::CloudServices::resetShared();
        QRVDatabaseManager::shared().resetForTesting();
        QKUserFeedbackManagerV2::extraAttributes.reset();
    }

    // Stores the licence being learned as the picker does (absent removes it).
    static void storeLicense(std::optional<QRVLicenseType> license) {
        QRVDatabaseManager::shared().setConfiguration(
            QRVConfiguration(license ? QVariant(license->rawValue()) : QVariant(),
                             QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    }

    // The settings screen as the learning dashboard opens it: presented in a navigation controller of its
    // own.
    QRVDriverLicenseSettingViewController* openSettings() {
        auto screen = QKViewController::qk_instantiateFrom<QRVDriverLicenseSettingViewController>(setting);
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->setHidesBottomBarWhenPushed(true);
        auto* shown = screen.get();
        QRVGUIManager::showViewController(std::move(screen),
                                          std::make_shared<QRVPresentingConfiguration>(
                                              QKCommonPresentingSource::modalView, dashboard, std::nullopt));
        EXPECT_EQ(window->topMostViewController(), shown);
        return shown;
    }

    // The picker of the first run: the window's root, as the splash screen makes it. The dashboard goes.
    QRVLicensePickerViewController* openFirstRunPicker() {
        auto screen = QKViewController::qk_instantiateFrom<QRVLicensePickerViewController>(setting);
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        screen->setIsFirstTime(true);
        auto* shown = screen.get();
        QRVGUIManager::showViewController(
            std::move(screen), std::make_shared<QRVPresentingConfiguration>(
                                   QKCommonPresentingSource::asRootViewController, nullptr, std::nullopt));
        dashboard = nullptr;
        flushDeletes();
        EXPECT_EQ(window->topMostViewController(), shown);
        return shown;
    }

    // The row's cell, scrolled on screen first.
    template <class Cell = platform::ui::TableViewCell>
    Cell* cellAt(platform::ui::TableView* table, platform::ui::IndexPath indexPath) {
        table->scrollToRow(indexPath, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(table->cellForRow(indexPath));
    }
    void tapRow(platform::ui::TableView* table, platform::ui::IndexPath indexPath) {
        platform::ui::TableViewCell* cell = cellAt(table, indexPath);
        ASSERT_TRUE(cell) << indexPath.section << ":" << indexPath.row;
        tap(cell);
        QCoreApplication::processEvents();
    }

    // The alert on screen, if any.
    platform::ui::AlertController* shownAlert() const {
        return qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
    }

    // Analytics entries of one type ("event", "userProperty") and name, in order.
    QList<QJsonObject> analytics(const QString& type, const QString& name) const {
        QList<QJsonObject> found;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(services->analytics().filePath()))
            if (entry.value("type").toString() == type && entry.value("name").toString() == name)
                found << entry;
        return found;
    }

    const QRVStoryboard setting = QRVStoryboard::setting;
    platform::cloud::CloudServices* services = nullptr;
    platform::ui::ViewController* dashboard = nullptr;
};
