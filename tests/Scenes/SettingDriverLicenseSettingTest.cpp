// The licence settings screen: its sections and rows, the grading mode, the interface style, haptics, and
// clearing the learning history through the interstitial and the confirmation.
#include "CustomUI/Cell/QKClosureSmallItemTableViewCell.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVQuestion.h"
#include "Platform/Ads/AdsService.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/SegmentedControl.h"
#include "Platform/UI/Switch.h"
#include "QKAdKit/QKAdAccount.h"
#include "Scenes/Setting/QRVCheckMarkView.h"
#include "Scenes/Setting/QRVDriverLicenseSettingExamEvaluationModeTableViewCell.h"
#include "Scenes/Setting/QRVDriverLicenseSettingLicenseTableViewCell.h"
#include "Scenes/Setting/QRVSettingHapticFeedbackTableViewCell.h"
#include "Scenes/Setting/QRVSettingThemeModeTableViewCell.h"
#include "Scenes/SettingTestSupport.h"

#include <QScopeGuard>

using platform::ui::AlertAction;
using platform::ui::InterfaceStyle;
using platform::ui::ProgressOverlay;
using ModeCell = QRVDriverLicenseSettingExamEvaluationModeTableViewCell;
using Screen = QRVDriverLicenseSettingViewController;

namespace {

const QString kAfterSubmitFooter =
    "Ứng dụng sẽ chấm điểm và hiển thị kết quả sau khi bạn nộp bài thi. Chế độ này mô phỏng sát nhất với bài "
    "thi thực tế và phù hợp để luyện tập thi thử.";
const QString kInstantFooter =
    "Ứng dụng sẽ chấm điểm ngay từng câu hỏi sau khi bạn chọn đáp án. Chế độ này phù "
    "hợp khi bạn cần ôn lại lướt nhanh các câu hỏi trước ngày thi thật.";
const QString kDataFooter = "Xoá tất cả dữ liệu lịch sử ôn tập và làm bài thi thử.";
const QString kAppSettingsFooter =
    "Mở trang cài đặt của hệ thống để cho phép hoặc tắt thông báo và tính năng 'theo dõi'.";

// Fixture for the licence settings screen. It relies on SettingScreenTest for openSettings,
// tapRow, cellAt, shownAlert, button, tap and the window, and it keeps the question used to seed
// the history and to probe it.
class SettingDriverLicenseSettingTest : public SettingScreenTest {
protected:
    // Which grading row carries the check mark ("" for none), and the grading section's footer.
    QString checkedMode(Screen* screen) {
        // Collects every checked title instead of returning the first one. Two checked rows then
        // come out as "A,B" and fail the comparison instead of passing.
        QStringList checked;
        // The grading section is section 1, and it has exactly two rows, as the first test
        // asserts.
        for (int row = 0; row < 2; ++row) {
            ModeCell* cell = cellAt<ModeCell>(screen->tableView(), {1, row});
            // A missing cell is recorded as a failure, but the loop goes on so the other row is
            // still reported.
            EXPECT_TRUE(cell);
            if (cell && !cell->imgCheck()->isHidden())
                checked << cell->lblTitle()->text();
        }
        // With no row checked, the join gives an empty string.
        return checked.join(",");
    }

    // The bundled content and a history to clear: an answer, a bookmark, an exam record and a practice
    // position, besides settings that must survive.
    void openDatabasesWithHistory() {
        // The databases are set up here explicitly. ADeleteThatFailsSaysSo leaves this out so that
        // the clear-all fails.
        QRVDatabaseManager& db = QRVDatabaseManager::shared();
        db.prepareDatabaseDirectories();
        db.setUpDatabases();
        // Question 1 of class B2 anchors both the answer record and the bookmark that historyLeft
        // checks.
        question = db.question(1, QRVLicenseType::otoB2);
        ASSERT_TRUE(question);
        // Records one correct answer to that question, with choice 2.
        db.recordAnswer(QRVLicenseType::otoB2, question.get(), true, QList<qint64>{2});
        ASSERT_TRUE(db.addBookmark(QRVLicenseType::otoB2, question.get()));
        // Stores the exam history as a JSON configuration entry; the delete test expects
        // examHistoryDictionary to come back as an empty map.
        db.setConfiguration(QRVConfiguration(QStringLiteral("{\"exam-1\":{\"state\":1}}"),
                                             QRVConfiguration::ConfigurationType::examHistoryData));
        // Sets practice position "practice" to 5; the cancel test reads back exactly this value.
        db.setPracticeLastState(QStringLiteral("practice"), 5);
        // The licence and the pass/fail counts are settings, not history, and expectSettingsKept
        // checks that they survive the clear.
        storeLicense(QRVLicenseType::otoB2);
        QRVConfigurationManager::setExamCountPassed(3);
        QRVConfigurationManager::setExamCountFailed(2);
        // Guards the delete tests: if no history had been seeded, historyLeft being false after
        // the clear would prove nothing.
        ASSERT_TRUE(historyLeft());
    }
    bool historyLeft() const {
        QRVDatabaseManager& db = QRVDatabaseManager::shared();
        // True while either the answer record for question 1 or its bookmark remains. Exam history
        // and practice state are checked separately by the tests.
        return db.questionHistory(QRVLicenseType::otoB2, 1) ||
               db.isBookmarked(QRVLicenseType::otoB2, question.get());
    }
    // What the settings keep whatever happens to the history.
    static void expectSettingsKept() {
        // These values match what openDatabasesWithHistory seeds: B2, 3 passed, 2 failed.
        EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType(QRVLicenseType::otoB2));
        EXPECT_EQ(QRVConfigurationManager::examCountPassed(), 3);
        EXPECT_EQ(QRVConfigurationManager::examCountFailed(), 2);
    }

    // Taps the delete row and answers the confirmation.
    void clearHistoryAnswering(Screen* screen, const QString& answer) {
        // The delete row is section 4, row 0.
        tapRow(screen->tableView(), {4, 0});
        // The confirmation must appear at once. No interstitial is in play here because only the
        // last test starts the ad service.
        platform::ui::AlertController* alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), Screen::kClearDataTitle);
        EXPECT_EQ(alert->message(), "Tất cả dữ liệu lịch sử ôn tập và làm bài thi của bạn sẽ được xoá.\n"
                                    "Thao tác này không thể hoàn tác!");
        // Flattens the actions to title/style pairs so that order, wording and roles are compared
        // in one check: cancel first, destructive second.
        QList<std::pair<QString, AlertAction::Style>> actions;
        for (const AlertAction& action : alert->actions())
            actions.append({action.title.value_or(QString()), action.style});
        EXPECT_EQ(actions,
                  (QList<std::pair<QString, AlertAction::Style>>{{"Thoát", AlertAction::Style::Cancel},
                                                                 {"Xoá", AlertAction::Style::Destructive}}));
        // answer must be one of the two action titles; any other text leaves b null, and the
        // assertion stops the helper.
        QAbstractButton* b = button(answer);
        ASSERT_TRUE(b);
        tap(b);
        // Lets the dismissed alert be deleted, so the top-controller check sees the settings
        // screen and not the alert.
        flushDeletes();
        // The settings stay on top whichever way the alert is answered.
        EXPECT_EQ(window->topMostViewController(), screen);
    }

    // Null until openDatabasesWithHistory runs, so historyLeft only means something after that
    // call.
    std::shared_ptr<QRVQuestion> question;
};

TEST_F(SettingDriverLicenseSettingTest, SixSectionsWithTheirTitlesRowsAndHeights) {
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    platform::ui::TableView* table = screen->tableView();
    // The six sections, named by the headers below: licence, grading, style, haptics, data, app
    // permissions.
    ASSERT_EQ(table->numberOfSections(), 6);
    QStringList headers, footers;
    QList<int> rows;
    for (int s = 0; s < 6; ++s) {
        headers << screen->titleForHeader(table, s);
        footers << screen->titleForFooter(table, s);
        rows << table->numberOfRows(s);
    }
    EXPECT_EQ(headers, QStringList({"Loại GPLX - Bằng lái", "Chế độ chấm điểm bài thi", "Giao diện",
                                    "Rung phản hồi", "Dữ liệu", "Quyền của ứng dụng"}));
    // Empty strings mark the sections without a footer. The grading footer is the after-submit
    // text because no mode is stored.
    EXPECT_EQ(footers, QStringList({"", kAfterSubmitFooter, "", "", kDataFooter, kAppSettingsFooter}));
    EXPECT_EQ(rows, QList<int>({1, 2, 1, 1, 1, 1}));

    // The style row is 36 high and the haptics row 44; all the others are 50.
    const std::pair<platform::ui::IndexPath, qreal> heights[] = {{{0, 0}, 50}, {{1, 0}, 50}, {{1, 1}, 50},
                                                                 {{2, 0}, 36}, {{3, 0}, 44}, {{4, 0}, 50},
                                                                 {{5, 0}, 50}};
    for (const auto& [indexPath, height] : heights)
        EXPECT_EQ(table->rectForRow(indexPath).height(), height) << indexPath.section << ":" << indexPath.row;

    // No class stored: the licence row names none.
    auto* license = cellAt<QRVDriverLicenseSettingLicenseTableViewCell>(table, {0, 0});
    ASSERT_TRUE(license);
    EXPECT_EQ(license->lblTitle()->text(), "Chưa chọn");
    EXPECT_EQ(cellAt<ModeCell>(table, {1, 0})->lblTitle()->text(), "Sau khi nộp bài");
    EXPECT_EQ(cellAt<ModeCell>(table, {1, 1})->lblTitle()->text(), "Sau mỗi câu hỏi");
    // With no mode stored, after-submit is the checked mode.
    EXPECT_EQ(checkedMode(screen), "Sau khi nộp bài");
    EXPECT_TRUE(cellAt<QRVSettingThemeModeTableViewCell>(table, {2, 0}));
    EXPECT_TRUE(cellAt<QRVSettingHapticFeedbackTableViewCell>(table, {3, 0}));
    auto* clear = cellAt<QKClosureSmallItemTableViewCell>(table, {4, 0});
    ASSERT_TRUE(clear);
    EXPECT_EQ(clear->lblTitle()->text(), "Xoá dữ liệu lịch sử");
    auto* appSettings = cellAt<QKClosureSmallItemTableViewCell>(table, {5, 0});
    ASSERT_TRUE(appSettings);
    EXPECT_EQ(appSettings->lblTitle()->text(), "Thông báo và theo dõi");

    // Back closes the presented settings.
    ASSERT_TRUE(button("Quay lại"));
    // The settings were presented over the dashboard, so tapping back dismisses them and the
    // dashboard is on top again.
    tap(button("Quay lại"));
    flushDeletes();
    EXPECT_EQ(window->topMostViewController(), dashboard);
}

TEST_F(SettingDriverLicenseSettingTest, TheGradingModeMovesItsCheckAndFooterAtOnce) {
    // The mode is stored before the screen opens, so the screen must read it when it loads.
    QRVConfigurationManager::setExamEvaluationMode(QRVExamEvaluationMode::instantChooseAnswer);
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    EXPECT_EQ(checkedMode(screen), "Sau mỗi câu hỏi");
    EXPECT_EQ(screen->titleForFooter(screen->tableView(), 1), kInstantFooter);

    // Tapping a row writes the mode to the configuration and moves both the check mark and the
    // footer at once, with no reopening.
    tapRow(screen->tableView(), {1, 0});
    EXPECT_EQ(QRVConfigurationManager::examEvaluationMode(), QRVExamEvaluationMode::afterSubmitExam);
    EXPECT_EQ(checkedMode(screen), "Sau khi nộp bài");
    EXPECT_EQ(screen->titleForFooter(screen->tableView(), 1), kAfterSubmitFooter);

    tapRow(screen->tableView(), {1, 1});
    EXPECT_EQ(QRVConfigurationManager::examEvaluationMode(), QRVExamEvaluationMode::instantChooseAnswer);
    EXPECT_EQ(checkedMode(screen), "Sau mỗi câu hỏi");
}

TEST_F(SettingDriverLicenseSettingTest, TheStyleAppliesAtOnceAndBothControlsAreStored) {
    // Stores style index 1 beforehand; the segment must open on that index.
    QRVConfigurationManager::setSettingUserInterfaceStyle(1);
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    auto* segment = cellAt<QRVSettingThemeModeTableViewCell>(screen->tableView(), {2, 0})->segmentTheme();
    EXPECT_EQ(segment->titles(), QStringList({"Hệ thống", "Sáng", "Tối"}));
    EXPECT_EQ(segment->selectedSegmentIndex(), 1);

    // Maps segment index to style: 2 is Dark and 0 is Unspecified. They are tapped in turn,
    // starting from index 1.
    const std::pair<int, InterfaceStyle> choices[] = {{2, InterfaceStyle::Dark},
                                                      {0, InterfaceStyle::Unspecified}};
    for (const auto& [index, style] : choices) {
        // Taps the centre of the segment in window coordinates, so the touch goes through the
        // window's hit testing.
        tap(segment->mapTo(window.get(), segment->segmentRect(index).center()));
        EXPECT_EQ(window->overrideInterfaceStyle(), style) << index;
        // The stored value is the segment index itself.
        EXPECT_EQ(QRVConfigurationManager::settingUserInterfaceStyle(), index);
    }

    auto* haptics = cellAt<QRVSettingHapticFeedbackTableViewCell>(screen->tableView(), {3, 0});
    ASSERT_TRUE(haptics);
    // Haptics start on. The switch shows the inverse of the stored disabled flag.
    EXPECT_TRUE(haptics->switchHapticFeedback()->isOn());
    tap(haptics->switchHapticFeedback());
    EXPECT_TRUE(QRVConfigurationManager::isHapticFeedbackDisabled());

    // Both survive a restart (a fresh read of the settings file).
    QRVDatabaseManager::shared().resetForTesting();
    EXPECT_EQ(QRVConfigurationManager::settingUserInterfaceStyle(), 0);
    EXPECT_TRUE(QRVConfigurationManager::isHapticFeedbackDisabled());
    // The cell still writes after the reset; switching back on clears the flag.
    tap(haptics->switchHapticFeedback());
    EXPECT_FALSE(QRVConfigurationManager::isHapticFeedbackDisabled());
}

TEST_F(SettingDriverLicenseSettingTest, ConfirmingTheDeleteClearsTheHistoryAndKeepsTheSettings) {
    openDatabasesWithHistory();
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    clearHistoryAnswering(screen, "Xoá");

    EXPECT_FALSE(historyLeft());
    // Both the exam history and the practice state must be empty maps.
    EXPECT_EQ(QRVDatabaseManager::shared().examHistoryDictionary(), QVariantMap());
    EXPECT_EQ(QRVDatabaseManager::shared().practiceLastStateDict(), QVariantMap());
    expectSettingsKept();
    ProgressOverlay* overlay = ProgressOverlay::current();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->state(), ProgressOverlay::State::Success);
    EXPECT_EQ(overlay->text(), "Xoá dữ liệu thành công");
    EXPECT_TRUE(overlay->blocksInteraction());
    // It goes by itself once read.
    clock.advance(ProgressOverlay::displayMilliseconds(overlay->text()) / 1000.0);
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(SettingDriverLicenseSettingTest, CancellingTheDeleteKeepsEverything) {
    openDatabasesWithHistory();
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    clearHistoryAnswering(screen, "Thoát");
    EXPECT_TRUE(historyLeft());
    // Cancelling leaves the seeded practice position of 5 in place.
    EXPECT_EQ(QRVDatabaseManager::shared().practiceLastStateDict()->value("practice").toLongLong(), 5);
    expectSettingsKept();
    // Cancelling shows no overlay.
    EXPECT_EQ(ProgressOverlay::current(), nullptr);
}

TEST_F(SettingDriverLicenseSettingTest, ADeleteThatFailsSaysSo) {
    // The history file is not open, so the clear-all answers false.
    storeLicense(QRVLicenseType::otoB2);
    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    clearHistoryAnswering(screen, "Xoá");
    ProgressOverlay* overlay = ProgressOverlay::current();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->state(), ProgressOverlay::State::Failure);
    EXPECT_EQ(overlay->text(), "Đã có lỗi xảy ra, vui lòng thử lại sau.");
    // The licence setting survives the failed clear.
    EXPECT_EQ(QRVConfigurationManager::licenseIsLearning(), QRVLicenseType(QRVLicenseType::otoB2));
}

TEST_F(SettingDriverLicenseSettingTest, TheInterstitialComesFirstAndAScreenGoneMeanwhileAsksNothing) {
    openDatabasesWithHistory();
    platform::ads::AdsService& ads = platform::ads::AdsService::shared();
    // The scope guard restores the old delay, so the zero delay does not carry into later tests
    // even when an assertion returns early.
    const int loadDelay = ads.loadDelayMilliseconds();
    ads.setLoadDelayMilliseconds(0);
    const auto restoreDelay = qScopeGuard([&] { ads.setLoadDelayMilliseconds(loadDelay); });
    bool started = false;
    // The ad service starts asynchronously; its callback sets started, and waitFor polls that
    // flag.
    QKAdManager::shared().startAdService(std::nullopt, std::nullopt, {}, [&] { started = true; });
    ASSERT_TRUE(waitFor([&] { return started; }));
    // An ASSERT inside a lambda returns only from the lambda, so a failure marks the test failed
    // but the test carries on.
    const auto closeAd = [&] {
        closeFullScreenAd();
        ASSERT_TRUE(waitFor([&] { return !fullScreenAd(); }));
    };
    // Preloads the settings interstitial; the short wait gives the zero-delay load time to finish.
    QKAdManager::shared().preloadInterstitialAd(QKAdAccount::settingsInterstitialAdUnitID);
    QTest::qWait(20);

    Screen* screen = openSettings();
    ASSERT_TRUE(screen);
    tapRow(screen->tableView(), {4, 0});
    // The interstitial shows first; the confirmation only appears after the ad closes.
    ASSERT_TRUE(fullScreenAd());
    EXPECT_EQ(shownAlert(), nullptr);
    closeAd();
    ASSERT_TRUE(waitFor([&] { return shownAlert() != nullptr; }));
    tap(button("Thoát"));
    flushDeletes();

    // The unit reloads after its ad; this time the settings close while the ad is up.
    QTest::qWait(20);
    tapRow(screen->tableView(), {4, 0});
    ASSERT_TRUE(fullScreenAd());
    // Dismisses the settings without animation while the ad is still up. When the ad then closes,
    // no alert is raised for the screen that is gone, and the history stays.
    dashboard->dismiss(false);
    flushDeletes();
    closeAd();
    QTest::qWait(20);
    EXPECT_EQ(shownAlert(), nullptr);
    EXPECT_EQ(window->topMostViewController(), dashboard);
    EXPECT_TRUE(historyLeft());
}

} // namespace
