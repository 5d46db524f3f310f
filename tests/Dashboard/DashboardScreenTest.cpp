// The learning dashboard over the sample bundle: its rows and their heights, the figures after answering and
// after an exam, the shortcuts and rows it opens, the empty-list alerts, and the first-session guide and the
// review request.
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperLicenseDashboard.h"
#include "DashboardTestSupport.h"
#include "Data/QRVExam.h"
#include "Data/QRVExamResultRealm.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVGAIEventName.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardItemTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardPracticeSummaryTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardShortcutsTableViewCell.h"
#include "Scenes/Dashboard/QRVPromotionAdHeaderBannerCollectionTableViewCell.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "support/Screenshots.h"

using Dashboard = QRVLicenseLearningDashboardViewController;
using Row = QRVCellHelperLicenseDashboard;
using General = QRVCellHelperGeneral;
using Shortcuts = QRVLicenseLearningDashboardShortcutsTableViewCell;
using Summary = QRVLicenseLearningDashboardPracticeSummaryTableViewCell;
using Topic = QRVLicenseLearningDashboardItemTableViewCell;

namespace {

// Row kinds by name, for comparing a whole table at once.
QString kindOf(const std::any& value) {
    // Licence rows are matched against the four named kinds in turn. Any other licence row is
    // reported as a topic row.
    if (const auto* row = std::any_cast<Row>(&value)) {
        if (row->is<Row::hotTools>())
            return "hotTools";
        if (row->is<Row::practiceSummary>())
            return "practiceSummary";
        if (row->is<Row::dottedLine>())
            return "dottedLine";
        if (row->is<Row::specialQuestion>())
            return "specialQuestion";
        return "dashboardItem";
    }
    // Among general rows only the promotion banner is recognised. Anything else becomes "other",
    // which no expected list contains, so it fails the comparison.
    if (const auto* row = std::any_cast<General>(&value);
        row && row->is<General::promotionAdHeaderCollection>())
        return "promotionAdHeaderCollection";
    return "other";
}

// What the learning pager was opened with.
struct PagerInputs {
    Dashboard::UsingMode mode;
    std::optional<QRVLicenseType> license;
    std::optional<QRVQuestionType> type;
    int questionNumWillLearn;
};

// Field-by-field equality lets EXPECT_EQ compare an optional PagerInputs with a case's
// expectation, and nullopt when no pager opened.
bool operator==(const PagerInputs& a, const PagerInputs& b) {
    return a.mode == b.mode && a.license == b.license && a.type == b.type &&
           a.questionNumWillLearn == b.questionNumWillLearn;
}

class DashboardScreenTest : public DashboardTest {
protected:
    QRVDatabaseManager& manager() { return QRVDatabaseManager::shared(); }

    std::shared_ptr<QRVQuestion> question(qint64 id) { return manager().question(id, std::nullopt); }

    void answer(QRVLicenseType license, qint64 id, bool wrong) {
        const auto q = question(id);
        // An ASSERT in a void helper returns only from the helper, so a missing question skips the
        // recording while the test goes on.
        ASSERT_TRUE(q) << id;
        // The answer is stored with the list {2} when wrong and {1} when right.
        manager().recordAnswer(license, q.get(), wrong, QList<qint64>{wrong ? 2 : 1});
    }

    // The shortcut card is row 0 and the summary is row 1, the order the first test pins down.
    Shortcuts* shortcuts(Dashboard* dashboard) { return cellAt<Shortcuts>(table(dashboard), 0); }
    Summary* summary(Dashboard* dashboard) { return cellAt<Summary>(table(dashboard), 1); }

    // Presses a shortcut of the card as a learner does.
    void press(Dashboard* dashboard, platform::ui::Button* Shortcuts::*button) {
        // The button comes as a pointer to member, so cases can name a shortcut before any card
        // exists.
        Shortcuts* card = shortcuts(dashboard);
        ASSERT_TRUE(card);
        tap(card->*button);
        // processEvents runs whatever the tap queued, such as a push or an alert, before the
        // caller looks.
        QCoreApplication::processEvents();
    }
};

TEST_F(DashboardScreenTest, RowsComeInOrderWithTheirHeightsForEveryKindOfLicence) {
    // Each licence kind is launched, checked and torn down in turn.
    for (QRVLicenseType license : {QRVLicenseType::motoA1, QRVLicenseType::motoA2, QRVLicenseType::otoB1,
                                   QRVLicenseType::otoB2, QRVLicenseType::otoE}) {
        SCOPED_TRACE(license.shortName().toStdString());
        // Session 2 keeps away both the first-session guide and the review request that starts in
        // session 3, as the last two tests show.
        launch(2, license);
        Dashboard* dashboard = showDashboard();
        ASSERT_TRUE(dashboard);
        const std::vector<QRVQuestionType> topics =
            QRVQuestionType::availableTypes(QRVQuestionBank::bank600, license);

        // Five fixed rows come first in this order, then one row per topic the licence has in the
        // 600 bank.
        QStringList expected = {"hotTools", "practiceSummary", "promotionAdHeaderCollection", "dottedLine",
                                "specialQuestion"};
        // The banner row is 89.5 + 14 + 6 = 109.5 high. Topic rows are 113, the same as the
        // critical-questions row.
        QList<qreal> heights = {295, 108, 89.5 + 14 + 6, 66, 113};
        for (std::size_t i = 0; i < topics.size(); ++i) {
            expected << "dashboardItem";
            heights << 113;
        }
        QStringList kinds;
        for (const std::any& value : dashboard->tableViewData())
            kinds << kindOf(value);
        EXPECT_EQ(kinds, expected);
        for (int row = 0; row < int(heights.size()); ++row)
            EXPECT_DOUBLE_EQ(table(dashboard)->rectForRow({0, row}).height(), heights[row]) << row;

        // The topics are the licence's, in its order, titled, and together they are the licence's questions.
        ASSERT_EQ(dashboard->dashboardItems().size(), topics.size());
        // The topics' counts are summed so they can be checked against the summary's count and
        // against all the licence's questions.
        qint64 questions = 0;
        for (std::size_t i = 0; i < topics.size(); ++i) {
            const auto& item = dashboard->dashboardItems()[i];
            EXPECT_EQ(item->questionType, topics[i]);
            EXPECT_EQ(item->title, topics[i].title());
            EXPECT_EQ(item->questionCount, qint64(manager().questions(license, topics[i])->size()));
            questions += item->questionCount;
        }
        EXPECT_EQ(dashboard->dashboardPracticeSummary()->questionCount, questions);
        EXPECT_EQ(dashboard->dashboardPracticeSummary()->questionCount,
                  qint64(manager().questions(license, std::nullopt)->size()));
        EXPECT_EQ(dashboard->dashboardItemSpecial()->title, QStringLiteral("Câu hỏi điểm liệt"));
        EXPECT_EQ(dashboard->dashboardItemSpecial()->questionCount,
                  qint64(license.specialQuestionIDs().size()));
        EXPECT_EQ(dashboard->navigationItem()->title(), "Feldane - " + license.shortName());

        // Clearing the root, flushing deferred deletes and resetting the database let the next
        // licence launch as if new.
        window->setRootViewController(nullptr);
        flushDeletes();
        manager().resetForTesting();
    }
}

TEST_F(DashboardScreenTest, EveryTileShowsItsTextsWholeAtBothPhoneWidths) {
    // Each width gets a new card with its counts set before layout, so the check sees the texts at
    // full length.
    for (const int width : {390, 375, 320}) { // iphone-14, iphone-se, an older small phone
        SCOPED_TRACE(width);
        Shortcuts card;
        card.lblExamSubtitle->setText("20 đề");
        card.lblWrongQuestion->setText("600 câu");
        card.lblBookmarkedQuestion->setText("600 câu");
        card.resize(width, int(Shortcuts::kHeight));
        card.show();
        QCoreApplication::processEvents();
        for (platform::ui::Button* tile :
             {card.btnTakeExam, card.btnTakWrongQuestion, card.btnSaved, card.btnMostFailedQuestion}) {
            for (platform::ui::Label* label : tile->findChildren<platform::ui::Label*>()) {
                expectLabelReadable(label); // whole, not cut
                // Labels must be readable and lie inside their tile's rectangle.
                EXPECT_TRUE(tile->rect().contains(label->geometry())) << label->text().toStdString();
            }
        }
    }
}

TEST_F(DashboardScreenTest, WithoutALicenceOrAQuestionBankTheTableStaysAsItWas) {
    // With no licence there are no rows, and the title has no licence name.
    launch(2, std::nullopt);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    EXPECT_TRUE(dashboard->tableViewData().empty());
    EXPECT_EQ(table(dashboard)->numberOfRows(0), 0);
    EXPECT_EQ(dashboard->navigationItem()->title(), QStringLiteral("Feldane"));

    // A bank that went away leaves the rows of the last count.
    QRVDatabaseManager::shared().setConfiguration(
        QRVConfiguration(QRVLicenseType(QRVLicenseType::otoB2).rawValue(),
                         QRVConfiguration::ConfigurationType::licenseIsLearning, true));
    // Once otoB2 is marked as being learned, coming back builds its rows. More than the five fixed
    // rows means topic rows are present.
    goAwayAndBack();
    const std::size_t rows = dashboard->tableViewData().size();
    ASSERT_GT(rows, 5u);
    // With no current bank, an answer followed by a reload must not rebuild the table. The row
    // count stays, and the summary still shows nothing learned.
    QRVConfigurationManager::shared().curQuestionBank = std::nullopt;
    answer(QRVLicenseType::otoB2, 1, false);
    goAwayAndBack();
    // The bank is restored before the checks; what is read are the rows built before it went away.
    QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank600;
    EXPECT_EQ(dashboard->tableViewData().size(), rows);
    EXPECT_EQ(dashboard->dashboardPracticeSummary()->learnedCount, 0);
}

TEST_F(DashboardScreenTest, FiguresFollowTheAnswers) {
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
    launch(2, b2);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    // Before any answer, the card's wrong and saved counts are empty text.
    EXPECT_EQ(shortcuts(dashboard)->lblWrongQuestion->text(), QString());
    EXPECT_EQ(shortcuts(dashboard)->lblBookmarkedQuestion->text(), QString());

    // Three concept questions, one of them wrong; a critical question wrong; a wrong answer whose question is
    // no longer in the content; another licence's answer.
    const qint64 critical = b2.specialQuestionIDs().front();
    // The critical question's own type decides which topic row also counts it, as checked below.
    const qint64 criticalType = question(critical)->questionType;
    answer(b2, 1, false);
    answer(b2, 2, false);
    answer(b2, 3, true);
    answer(b2, critical, true);
    // An answer for B2 to a question outside the content: id 9999, type 1, recorded wrong.
    QRVQuestion gone;
    gone.questionID = 9999;
    gone.questionType = 1;
    manager().recordAnswer(b2, &gone, true, QList<qint64>{3});
    // A motoA1 answer must show in no B2 figure.
    answer(QRVLicenseType::motoA1, 4, true);
    manager().addBookmark(b2, question(5).get());
    // Leaving and coming back makes the dashboard recount from the database.
    goAwayAndBack();

    const auto& summaryItem = *dashboard->dashboardPracticeSummary();
    EXPECT_EQ(summaryItem.learnedCount, 5);
    EXPECT_EQ(summaryItem.wrongCount, 2); // 9999 is not in the content any more
    EXPECT_EQ(dashboard->dashboardItemSpecial()->learnedCount, 1);
    EXPECT_EQ(dashboard->dashboardItemSpecial()->wrongCount, 1);
    const auto& concepts = *dashboard->dashboardItems()[0];
    // dashboardItems()[0] is the first topic, table row 5. It includes the critical answer only
    // when that question is of type 1.
    EXPECT_EQ(concepts.learnedCount, criticalType == 1 ? 5 : 4);
    EXPECT_EQ(concepts.wrongCount, criticalType == 1 ? 2 : 1);

    Summary* summaryCell = summary(dashboard);
    ASSERT_TRUE(summaryCell);
    EXPECT_EQ(summaryCell->lblTotalQuestion->text(), QStringLiteral("5/600 câu"));
    // Right answers are learned minus wrong: 5 and 2 give "3 đúng   2 sai". No exams yet leaves
    // the exam text a single space.
    EXPECT_EQ(summaryCell->lblQuestionStatus->text(), QStringLiteral("3 đúng   2 sai"));
    EXPECT_EQ(summaryCell->lblExamStatus->text(), QStringLiteral(" "));

    // Row 5 is the first topic, after the five fixed rows. Its texts are checked against the
    // item's own counts.
    Topic* conceptsCell = cellAt<Topic>(table(dashboard), 5);
    ASSERT_TRUE(conceptsCell);
    EXPECT_EQ(conceptsCell->lblTitle->text(), QStringLiteral("Khái niệm và quy tắc"));
    EXPECT_EQ(conceptsCell->lblTotalQuestion->text(),
              QStringLiteral("%1/%2 câu hỏi").arg(concepts.learnedCount).arg(concepts.questionCount));
    EXPECT_EQ(conceptsCell->lblHistory->text(), QStringLiteral("%1 câu đúng   %2 câu sai")
                                                    .arg(concepts.learnedCount - concepts.wrongCount)
                                                    .arg(concepts.wrongCount));
    EXPECT_EQ(conceptsCell->thumbImageName(), QStringLiteral("icon_cat_KhaiNiemQuyTac"));
    Topic* criticalCell = cellAt<Topic>(table(dashboard), 4);
    ASSERT_TRUE(criticalCell);
    // The critical row has only a wrong answer, so its right-answer part is left as spaces.
    EXPECT_EQ(criticalCell->lblHistory->text(), QStringLiteral("   1 câu sai"));
    EXPECT_EQ(criticalCell->thumbImageName(), QStringLiteral("icon_cat_SpecialQuestion"));

    // The card counts the history as it is, the missing question included.
    Shortcuts* card = shortcuts(dashboard);
    // The card counts three wrong answers against the summary's two: it keeps the answer to 9999,
    // while the motoA1 answer stays out.
    EXPECT_EQ(card->lblWrongQuestion->text(), QStringLiteral("3 câu"));
    EXPECT_EQ(card->lblBookmarkedQuestion->text(), QStringLiteral("1 câu"));
}

TEST_F(DashboardScreenTest, FiguresFollowTheExams) {
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
    launch(2, b2);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    // At least two exams are needed to save one passing and one failing result.
    const auto exams = manager().exams(b2);
    ASSERT_GE(exams.size(), 2u);
    const qint64 examCount = manager().examCount(b2);
    // Before any result, both texts show the exam count alone.
    EXPECT_EQ(summary(dashboard)->lblTotalExam->text(), QStringLiteral("%1 đề thi").arg(examCount));
    EXPECT_EQ(shortcuts(dashboard)->lblExamSubtitle->text(), QStringLiteral("%1 đề").arg(examCount));

    // The first result is saved with true and the second with false, which the checks below read
    // as one pass and one fail.
    manager().saveExamResult(
        QRVExamResultRealm::make(b2.rawValue(), exams[0]->examID, true, 33, 2, 0, 0, {}));
    manager().saveExamResult(
        QRVExamResultRealm::make(b2.rawValue(), exams[1]->examID, false, 20, 15, 0, 1, {}));
    goAwayAndBack();

    const auto& item = *dashboard->dashboardPracticeSummary();
    EXPECT_EQ(item.examCount, examCount);
    // Both results count as finished, and only the second counts as failed. The text then reads "1
    // đạt   1 rớt".
    EXPECT_EQ(item.examFinishCount, 2);
    EXPECT_EQ(item.examFailedCount, 1);
    Summary* cell = summary(dashboard);
    EXPECT_EQ(cell->lblTotalExam->text(), QStringLiteral("2/%1 đề thi").arg(examCount));
    EXPECT_EQ(cell->lblExamStatus->text(), QStringLiteral("1 đạt   1 rớt"));
    // Nothing learned yet, but finished exams make a score.
    EXPECT_NE(cell->lblPassPredictionDetail->text(), QStringLiteral("..."));
}

TEST_F(DashboardScreenTest, EmptyBookmarkAndWrongListsAlertInsteadOfOpening) {
    launch(2, QRVLicenseType::otoB2);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    struct Case {
        platform::ui::Button* Shortcuts::*button;
        QString title;
        QString message;
    };
    // The saved-list alert has an empty message, and the wrong-list alert shows thumbs up. A
    // missing message counts as empty through value_or.
    for (const Case& c : {Case{&Shortcuts::btnSaved, "Bạn chưa có câu hỏi nào đã lưu!", ""},
                          Case{&Shortcuts::btnTakWrongQuestion, "Bạn chưa có câu sai nào!", "👍👍👍"}}) {
        SCOPED_TRACE(c.title.toStdString());
        press(dashboard, c.button);
        platform::ui::AlertController* alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle(), c.title);
        EXPECT_EQ(alert->message().value_or(QString()), c.message);
        // There is one OK action. Tapping it closes the alert and leaves the dashboard alone on
        // the stack.
        ASSERT_EQ(alert->actions().size(), 1);
        EXPECT_EQ(alert->actions().front().title, QStringLiteral("OK"));
        ASSERT_TRUE(button("OK"));
        tap(button("OK"));
        QCoreApplication::processEvents();
        EXPECT_EQ(topScreen(), dashboard);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }

    // With a wrong answer and a bookmark, the same presses open the pager.
    answer(QRVLicenseType::otoB2, 7, true);
    manager().addBookmark(QRVLicenseType::otoB2, question(8).get());
    for (auto pressed : {&Shortcuts::btnSaved, &Shortcuts::btnTakWrongQuestion}) {
        press(dashboard, pressed);
        ASSERT_EQ(navigation->viewControllers().size(), 2);
        EXPECT_EQ(topScreen()->objectName(), kPager);
        // The pager is popped without animation, so the next press starts from the dashboard.
        navigation->popViewController(false);
        QCoreApplication::processEvents();
    }
}

TEST_F(DashboardScreenTest, RowsAndShortcutsOpenTheirScreens) {
    launch(2, QRVLicenseType::otoB2);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);

    // Runs an action and names what it pushed: the object name, or the class name when the screen
    // has none. It returns "nothing" when the stack is not exactly two deep. It also checks that
    // the pushed screen hides the bottom bar. It then pops and flushes deletes, so each action
    // starts from the dashboard alone.
    const auto pushedAfter = [&](const std::function<void()>& action) -> QString {
        action();
        QCoreApplication::processEvents();
        if (navigation->viewControllers().size() != 2)
            return QStringLiteral("nothing");
        auto* pushed = navigation->topViewController();
        const QString name = pushed->objectName().isEmpty()
                                 ? QString::fromLatin1(pushed->metaObject()->className())
                                 : pushed->objectName();
        EXPECT_TRUE(pushed->hidesBottomBarWhenPushed()) << name.toStdString();
        navigation->popViewController(false);
        QCoreApplication::processEvents();
        flushDeletes();
        return name;
    };
    const auto tapRow = [&](int row) {
        // The inner lambda captures by value because it runs later, inside pushedAfter. Its ASSERT
        // returns only from that lambda.
        return [this, dashboard, row] {
            platform::ui::TableViewCell* cell = cellAt(table(dashboard), row);
            ASSERT_TRUE(cell);
            tap(cell);
        };
    };
    const auto pressing = [&](platform::ui::Button* Shortcuts::*pressed) {
        return [this, dashboard, pressed] { press(dashboard, pressed); };
    };

    // Rows 1, 4 and 6 are the summary, the critical-questions row and a topic. The separator at
    // row 3 opens nothing.
    EXPECT_EQ(pushedAfter(tapRow(1)), kPager);    // the summary
    EXPECT_EQ(pushedAfter(tapRow(4)), kPager);    // the critical questions
    EXPECT_EQ(pushedAfter(tapRow(6)), kPager);    // a topic
    EXPECT_EQ(pushedAfter(tapRow(3)), "nothing"); // the separator
    EXPECT_EQ(pushedAfter(pressing(&Shortcuts::btnMostFailedQuestion)), kPager);
    EXPECT_EQ(pushedAfter(pressing(&Shortcuts::btnTakeExam)), kExamList);
    EXPECT_EQ(pushedAfter(pressing(&Shortcuts::btnExamTip)), kTipTheory);
    EXPECT_EQ(pushedAfter(pressing(&Shortcuts::btnPracticeTip)), kTipPractice); // B2 has the in-app guide

    // The sign screen is inspected inside the action, while it is still on top and before
    // pushedAfter pops it.
    ASSERT_EQ(pushedAfter([&] {
                  press(dashboard, &Shortcuts::btnRoadSign);
                  auto* signs = qobject_cast<QRVSignMasterViewController*>(navigation->topViewController());
                  ASSERT_TRUE(signs);
                  // Opened from the dashboard, the sign screen has no reference question.
                  EXPECT_EQ(signs->referenceQuestion, nullptr);
              }),
              QStringLiteral("QRVSignMasterViewController"));

    // A screen that is not in its storyboard yet makes the shortcut do nothing.
    QRVStoryboard(QRVStoryboard::driverLicensePractice).registerScreen(kExamList, {});
    EXPECT_EQ(pushedAfter(pressing(&Shortcuts::btnTakeExam)), "nothing");

    // The feedback and other-application buttons leave the app for the maker's pages.
    press(dashboard, &Shortcuts::btnSendFeedback);
    press(dashboard, &Shortcuts::btnOtherApplication);
    // Both addresses are recorded in press order, feedback first: the first contains the page ID
    // and the second the store ID.
    const QList<QUrl> opened = platform::ui::UrlOpener::openedUrls();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_TRUE(opened[0].toString().contains(Dashboard::kFacebookPageID));
    EXPECT_TRUE(opened[1].toString().contains(Dashboard::kOtherApplicationStoreID));
    // Opening the addresses pushes and presents nothing over the dashboard.
    EXPECT_EQ(topScreen(), dashboard);
}

TEST_F(DashboardScreenTest, TheLearningPagerOpensInTheModeOfWhatWasTapped) {
    using Mode = Dashboard::UsingMode;
    using Opened = PagerInputs;
    using Pager = QRVQuestionLearningMasterViewController;
    // The real pager is registered so that its inputs can be read back after each tap.
    QRVStoryboard(QRVStoryboard::learning).registerScreen<Pager>();
    const QRVLicenseType b2 = QRVLicenseType::otoB2;
    launch(2, b2);
    // The answer and the bookmark come first, so the saved and wrong shortcuts open the pager
    // rather than an alert.
    answer(b2, 7, true);
    manager().addBookmark(b2, question(8).get());
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);

    // Returns the pager's mode, licence, type and question count, or nullopt when no pager is on
    // top. It then pops and flushes deletes.
    const auto openedBy = [&](const std::function<void()>& action) -> std::optional<Opened> {
        action();
        QCoreApplication::processEvents();
        auto* pager = qobject_cast<Pager*>(navigation->topViewController());
        if (!pager)
            return std::nullopt;
        const Opened opened{pager->usingMode, pager->license, pager->questionType,
                            pager->questionNumWillLearn};
        navigation->popViewController(false);
        QCoreApplication::processEvents();
        flushDeletes();
        return opened;
    };
    const auto row = [&](int index) {
        return [this, dashboard, index] { tap(cellAt(table(dashboard), index)); };
    };
    const auto pressing = [&](platform::ui::Button* Shortcuts::*pressed) {
        return [this, dashboard, pressed] { press(dashboard, pressed); };
    };
    // Row 6 holds the second topic, since row 5 holds the first.
    const QRVQuestionType second = QRVQuestionType::availableTypes(QRVQuestionBank::bank600, b2)[1];
    struct Case {
        const char* name;
        std::function<void()> action;
        Opened expected;
    };
    // Every case opens with 1000 as questionNumWillLearn. Only the critical row and the topic rows
    // pass a type; the summary and the shortcut lists pass none.
    const Case cases[] = {
        {"summary", row(1), {Mode::learningNormal, b2, std::nullopt, 1000}},
        {"critical questions",
         row(4),
         {Mode::learningSpecialQuestion, b2, QRVQuestionType::specialQuestion, 1000}},
        {"second topic", row(6), {Mode::learningNormal, b2, second, 1000}},
        {"saved", pressing(&Shortcuts::btnSaved), {Mode::learningBookmarkedQuestion, b2, std::nullopt, 1000}},
        {"wrong",
         pressing(&Shortcuts::btnTakWrongQuestion),
         {Mode::learningWrongQuestionOnly, b2, std::nullopt, 1000}},
        {"most failed",
         pressing(&Shortcuts::btnMostFailedQuestion),
         {Mode::learningMostFailedQuestion, b2, std::nullopt, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(openedBy(c.action), c.expected);
    }
    // The result mode is not one the dashboard opens.
    dashboard->openQuestionLearning(Mode::examResult, b2, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(DashboardScreenTest, TheSettingsButtonPresentsTheLicenceSettings) {
    launch(2, QRVLicenseType::otoB2);
    Dashboard* dashboard = showDashboard();
    ASSERT_TRUE(dashboard);
    dashboard->btnSettingTouchInside();
    QCoreApplication::processEvents();
    EXPECT_TRUE(qobject_cast<QRVDriverLicenseSettingViewController*>(topScreen()));
    // The settings are on top while the stack still holds one screen, so they are presented over
    // the dashboard, not pushed.
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

TEST_F(DashboardScreenTest, TheThreeStepGuideOpensOnceInTheFirstSessionOnly) {
    // Session 1 must open the guide, and session 2 must not.
    for (const qint64 session : {1, 2}) {
        SCOPED_TRACE(session);
        launch(session, QRVLicenseType::otoB2);
        Dashboard* dashboard = showDashboard();
        ASSERT_TRUE(dashboard);
        const auto guideAfterTheDelay = [&] {
            // The clock first stops a thousandth short of the delay, when the guide must not be up
            // yet, then reaches the delay exactly.
            clock.advance(Dashboard::show3BuocOnThiDelay - 0.001);
            QCoreApplication::processEvents();
            EXPECT_NE(topScreen()->objectName(), kGuide) << "before its time";
            clock.advance(0.001);
            QCoreApplication::processEvents();
            return topScreen()->objectName() == kGuide;
        };
        const bool opened = guideAfterTheDelay();
        EXPECT_EQ(opened, session == 1);
        if (opened) {
            // The guide is shown as a page sheet. It is dismissed without animation so the
            // dashboard is on top again.
            EXPECT_EQ(presentationStyleOf(topScreen()), platform::ui::ModalPresentationStyle::PageSheet);
            topScreen()->dismiss(false);
            QCoreApplication::processEvents();
            flushDeletes();
            // Away and back in the same session: not again.
            goAwayAndBack();
            EXPECT_FALSE(guideAfterTheDelay());
        }
        window->setRootViewController(nullptr);
        flushDeletes();
        manager().resetForTesting();
    }
}

TEST_F(DashboardScreenTest, AStoreReviewIsAskedOnceFromTheThirdSession) {
    // The review alert's event name, used to count how often it was logged.
    const QString event = *QRVGAIEventName(QRVGAIEventName::appReviewAlertDidShow).eventName();
    launch(2, QRVLicenseType::otoB2);
    ASSERT_TRUE(showDashboard());
    // In session 2 there is no request and the flag is unset.
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 0);
    EXPECT_FALSE(QRVConfigurationManager::appReviewIsDidRequest());

    window->setRootViewController(nullptr);
    flushDeletes();
    manager().resetForTesting();
    launch(3, QRVLicenseType::otoB2);
    ASSERT_TRUE(showDashboard());
    // Session 3 makes one store request, logs one event and sets the flag. The goAwayAndBack that
    // follows must not ask again, which the session-4 counts confirm.
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 1);
    EXPECT_EQ(events(event).size(), 1);
    EXPECT_TRUE(QRVConfigurationManager::appReviewIsDidRequest());
    goAwayAndBack();

    window->setRootViewController(nullptr);
    flushDeletes();
    manager().resetForTesting();
    launch(4, QRVLicenseType::otoB2);
    ASSERT_TRUE(showDashboard());
    // The counts carry over the reset, so staying at 1 in session 4 means no new request.
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 1);
    EXPECT_EQ(events(event).size(), 1);
}

} // namespace
