// Taking a fixed and a random exam as a learner would: the intro and its grading modes, the clock, the answer
// sheet, paging, submitting, running out of time, leaving, and what grading counts, stores and logs.
#include "Common/QRVColor.h"
#include "Data/QRVQuestionHistory.h"
#include "Exam/ExamScreenTestSupport.h"
#include "Managers/QRVNotificationManager.h"
#include "Platform/UI/DisplayLink.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PopupSheet.h"
#include "Platform/UI/TableView.h"
#include "QKKit/Extensions/QKColorExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/Exam/QRVExamQuestionIndicatorCollectionViewCell.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/Exam/QRVExamTakingIntroDescriptionTableViewCell.h"
#include "Scenes/Exam/QRVExamTakingTitleView.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"
#include "Scenes/Setting/QRVCheckMarkView.h"
#include "Scenes/Setting/QRVDriverLicenseSettingExamEvaluationModeTableViewCell.h"

#include <QFontMetricsF>

using platform::ui::IndexPath;
using Taking = QRVExamTakingMasterV2ViewController;
using SheetCell = QRVExamQuestionIndicatorCollectionViewCell;
using ModeCell = QRVDriverLicenseSettingExamEvaluationModeTableViewCell;

namespace {

// Expected footer under the grading-mode section while the after-submit mode is checked; it is
// compared word for word with the intro, so any change to the screen's wording must be copied here
// too.
const QString kAfterSubmitFooter =
    "Ứng dụng sẽ chấm điểm và hiển thị kết quả sau khi bạn nộp bài thi. Chế độ này mô phỏng sát nhất với bài "
    "thi thực tế và phù hợp để luyện tập thi thử.";
// Expected footer for the instant mode, which the intro shows once the second mode row has been
// tapped.
const QString kInstantFooter =
    "Ứng dụng sẽ chấm điểm ngay từng câu hỏi sau khi bạn chọn đáp án. Chế độ này phù "
    "hợp khi bạn cần ôn lại lướt nhanh các câu hỏi trước ngày thi thật.";
// The B2 car licence that every test here opens; its duration, critical question IDs and title
// suffix give the expected values below.
const QRVLicenseType kB2 = QRVLicenseType::otoB2;

// Fixture over ExamScreenTest that adds shortcuts from the exam list to the taking screen, reads
// the answer sheet and the intro's check marks, and moves the exam clock to an exact elapsed time.
class ExamTakingTest : public ExamScreenTest {
protected:
    // The first fixed B2 exam, opened from the list (no ads are ready, so it opens at once).
    Taking* openFixedExam() {
        // The list is kept in the fixture so later steps can check that going back lands on it,
        // and can tap a tile again.
        list = openExamList();
        // Yields null when the list did not open, so the caller's ASSERT_TRUE stops the test
        // before anything is dereferenced.
        return list ? tapTile(list, 1) : nullptr;
    }
    Taking* openRandomExam() {
        list = openExamList();
        // Tile 0 is the random exam, which the time-out test confirms through isRandomExam.
        return list ? tapTile(list, 0) : nullptr;
    }

    SheetCell* sheetCell(Taking* taking, int index) {
        // Section 0 holds one cell per question; the cast gives null for a cell that is not loaded
        // or is not a SheetCell.
        return qobject_cast<SheetCell*>(taking->collectionView()->cellForItem(IndexPath::forItem(index, 0)));
    }
    static QColor colorOf(SheetCell* cell) {
        // Resolved against the cell, so a dynamic colour becomes a concrete value that can equal a
        // palette colour resolved against the taking view.
        return platform::ui::backgroundColor(cell->contentView()).resolved(cell);
    }
    // Runs the exam clock to `elapsed` seconds and on to the next frame, which shows that time.
    void runClockTo(double elapsed) {
        // Moves the clock by the gap from now to examStart plus elapsed, plus one display-link
        // frame in seconds so the label's next redraw falls after the target; with now at
        // examStart and elapsed 41, the clock moves 41 s and one frame.
        clock.advance(examStart + elapsed - clock.now() +
                      platform::ui::DisplayLink::kFrameMilliseconds / 1000.0);
        // Lets that frame and any layout run, so the label shows the new time before the caller
        // reads it.
        settle();
    }
    QString checkedMode(QRVExamTakingIntroViewController* intro) {
        // Titles of every row whose check image is visible, so no check, one check or two checks
        // each give a distinct string.
        QStringList checked;
        // Section 1 of the intro table holds the two grading modes in rows 0 and 1.
        for (int row = 0; row < 2; ++row) {
            auto* cell = qobject_cast<ModeCell*>(intro->tableView()->cellForRow({1, row}));
            // A missing row is reported but skipped, so the join still returns what could be read.
            EXPECT_TRUE(cell);
            if (cell && !cell->imgCheck()->isHidden())
                checked << cell->lblTitle()->text();
        }
        // One checked mode yields its bare title; two would yield both joined by a comma and fail
        // any comparison.
        return checked.join(",");
    }
    static QVariantMap parameters(const QJsonObject& event) {
        // The event's "parameters" object as a map, so a whole set of keys is compared in one
        // EXPECT.
        return event.value("parameters").toObject().toVariantMap();
    }

    // Set by openFixedExam, openRandomExam or a test directly; null until a list has been opened.
    QRVExamDashboardV2ViewController* list = nullptr;
};

TEST_F(ExamTakingTest, AnswerSheetGeometry) {
    const qreal side = Taking::answerSheetCellSide(390);
    // Fifteen cells per row with two 15-point insets and fourteen 4-point gaps use 86 points,
    // leaving (390 - 86) / 15 ≈ 20.27 per cell.
    EXPECT_DOUBLE_EQ(side, (390 - 86) / 15.0);
    // Cell 0 sits at the left inset of 15 and the top inset of 6.
    EXPECT_EQ(Taking::answerSheetCellOrigin(0, side), QPointF(15, 6));
    // With 15 cells per row, index 16 is row 1, column 1, so both coordinates move on by one side
    // plus the 4-point gap.
    EXPECT_EQ(Taking::answerSheetCellOrigin(16, side), QPointF(15 + side + 4, 6 + side + 4));
    // 25 and 30 questions take two rows, 35 to 45 three.
    for (const auto& [count, rows] : {std::pair(25, 2), std::pair(30, 2), std::pair(35, 3), std::pair(45, 3)})
        EXPECT_DOUBLE_EQ(Taking::answerSheetHeight(count, side), rows * side + 12 + (rows - 1) * 4) << count;
    // With 1320 s in all, zero elapsed shows 22:00.
    EXPECT_EQ(Taking::remainingTimeText(0, 1320), "22:00");
    // 1.9 s elapsed leaves 1318.1 s, shown as 21:59, so a part second rounds up to the next whole
    // second.
    EXPECT_EQ(Taking::remainingTimeText(1.9, 1320), "21:59");
    // Nothing left shows 00:00.
    EXPECT_EQ(Taking::remainingTimeText(1320, 1320), "00:00");
}

// Builds a critical question's cell at both phone widths and checks that the mark never covers the
// drawn digits of the one- and two-digit numbers.
TEST_F(ExamTakingTest, TheCriticalMarkLeavesTheNumberClearAtBothPhoneSizes) {
    // Any of B2's critical IDs makes a cell show its mark; the first one is used.
    const std::vector<qint64>& critical = kB2.specialQuestionIDs();
    ASSERT_FALSE(critical.empty());
    auto question = std::make_shared<QRVQuestion>();
    question->questionID = critical.front();
    for (const qreal screenWidth : {390.0, 320.0}) { // iphone-14, iphone-se
        // Truncated to whole points: 390 gives 20, and 320 gives (320 - 86) / 15 = 15.6, so 15.
        const int side = int(Taking::answerSheetCellSide(screenWidth));
        // Index 0 shows "1" and 44 shows "45", the shortest and longest numbers on a sheet of up
        // to 45.
        for (const int index : {0, 44}) {
            SCOPED_TRACE(QString("%1 wide, number %2").arg(screenWidth).arg(index + 1).toStdString());
            SheetCell cell;
            cell.license = kB2;
            cell.index = index;
            cell.question = question;
            cell.resize(side, side);
            // The fields are set before the reload, and the cell is shown and settled before any
            // geometry is read, or its labels would not be laid out yet.
            cell.reloadCellContent();
            cell.show();
            settle();
            ASSERT_TRUE(cell.viewSpecialQuestion()->isVisible());
            // Where the number's glyphs are drawn, centred in its label.
            const platform::ui::Label* title = cell.lblTitle();
            const QFontMetricsF metrics(title->font());
            const QRectF label(title->mapTo(&cell, QPoint()), QSizeF(title->size()));
            // Baseline of text centred vertically: label top, plus half the spare height, plus the
            // ascent.
            const qreal baseline = label.top() + (label.height() - metrics.height()) / 2 + metrics.ascent();
            // Left edge of text centred horizontally: half of the spare width in from the label's
            // left.
            const qreal left = label.left() + (label.width() - metrics.horizontalAdvance(title->text())) / 2;
            // The tight ink box of the digits, moved from baseline-relative coordinates into cell
            // coordinates.
            const QRectF glyphs = metrics.tightBoundingRect(title->text()).translated(left, baseline);
            // The mark in the same cell coordinates as the digits.
            const QRectF mark(cell.viewSpecialQuestion()->mapTo(&cell, QPoint()),
                              QSizeF(cell.viewSpecialQuestion()->size()));
            EXPECT_FALSE(glyphs.intersects(mark)) << "number " << glyphs.top() << ".." << glyphs.bottom()
                                                  << ", mark " << mark.top() << ".." << mark.bottom();
            // The digits must also stay above the bottom of the cell.
            EXPECT_LE(glyphs.bottom(), side);
        }
    }
}

TEST_F(ExamTakingTest, TheIntroShowsTheRulesAndStoresTheGradingMode) {
    Taking* taking = openFixedExam();
    ASSERT_TRUE(taking);
    // A fixed B2 exam has 35 questions, so the sheet's height constraint must fit three rows at
    // the default width.
    ASSERT_EQ(taking->questionList().size(), 35u);
    EXPECT_EQ(taking->constraintQuestionIndexHeight()->constant(),
              Taking::answerSheetHeight(35, Taking::answerSheetCellSide()));
    // The intro in place of the exam: no clock, sheet, pages or footer, and no submitting yet.
    EXPECT_TRUE(taking->viewExamInfoContainer()->isVisible());
    EXPECT_FALSE(taking->lblTimeCounting()->isVisible());
    EXPECT_FALSE(taking->collectionView()->isVisible());
    EXPECT_FALSE(taking->viewQuestionPagingContainer()->isVisible());
    EXPECT_FALSE(taking->viewFooterBackground()->isVisible());
    EXPECT_FALSE(taking->btnSubmit()->isEnabled());
    // Before the start the hidden label already holds the full duration, e.g. 22:00 for B2.
    EXPECT_EQ(taking->lblTimeCounting()->text(), QString::number(kB2.examDurationMinutes()) + ":00");

    QRVExamTakingIntroViewController* intro = taking->examIntroViewController();
    ASSERT_TRUE(intro);
    platform::ui::TableView* table = intro->tableView();
    EXPECT_EQ(intro->lblTitle()->text(), taking->exam->examTitle());
    // The title ends with the licence name.
    EXPECT_TRUE(intro->lblTitle()->text().endsWith("B2"));
    EXPECT_EQ(intro->titleForHeader(table, 0), "Thông tin bài thi");
    EXPECT_EQ(intro->titleForHeader(table, 1), "Chế độ chấm điểm bài thi");
    EXPECT_EQ(intro->titleForFooter(table, 0), "");
    auto* rules = qobject_cast<QRVExamTakingIntroDescriptionTableViewCell*>(table->cellForRow({0, 0}));
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->lblContent()->text(), taking->exam->examDescription());
    // With no stored choice, the after-submit mode is the one checked.
    EXPECT_EQ(checkedMode(intro), "Sau khi nộp bài");
    EXPECT_EQ(intro->titleForFooter(table, 1), kAfterSubmitFooter);

    // Choosing a mode stores it at once and moves the check and the footer; the rules row does nothing.
    tap(table->cellForRow({1, 1}));
    // The tap writes the configuration at once, before any start.
    EXPECT_EQ(QRVConfigurationManager::examEvaluationMode(), QRVExamEvaluationMode::instantChooseAnswer);
    EXPECT_EQ(checkedMode(intro), "Sau mỗi câu hỏi");
    EXPECT_EQ(intro->titleForFooter(table, 1), kInstantFooter);
    // Cell (0, 0) is the rules cell; tapping it leaves the check where it was.
    tap(table->cellForRow({0, 0}));
    EXPECT_EQ(checkedMode(intro), "Sau mỗi câu hỏi");

    // Leaving before the start asks nothing; the next intro shows the stored choice.
    tap(button("Quay lại"));
    settle();
    // The pop has run; deferred deletions are flushed so top() no longer sees the closed screen.
    flushDeletes();
    // No leave alert appears before the start, so the list is on top straight away.
    ASSERT_EQ(top(), list);
    Taking* again = tapTile(list, 1);
    ASSERT_TRUE(again);
    // A new taking screen reads the mode back from the configuration.
    EXPECT_EQ(checkedMode(again->examIntroViewController()), "Sau mỗi câu hỏi");
}

TEST_F(ExamTakingTest, AFixedExamTakenAsALearnerWould) {
    Taking* taking = openFixedExam();
    ASSERT_TRUE(taking);
    // Starting swaps the intro for the clock, sheet, footer and first page.
    start(taking);
    EXPECT_FALSE(taking->viewExamInfoContainer()->isVisible());
    EXPECT_TRUE(taking->lblTimeCounting()->isVisible());
    EXPECT_TRUE(taking->collectionView()->isVisible());
    EXPECT_TRUE(taking->viewFooterBackground()->isVisible());
    EXPECT_TRUE(taking->btnSubmit()->isEnabled());
    ASSERT_TRUE(taking->currentPage());
    EXPECT_EQ(taking->currentPage()->pageIndex(), 0);
    EXPECT_EQ(taking->currentPage()->usingMode, QRVQuestionViewMode::exam);
    // exam_start is logged once, with the grading mode and the licence.
    ASSERT_EQ(events("exam_start").size(), 1);
    EXPECT_EQ(parameters(events("exam_start").first()),
              (QVariantMap{{"eva_mode", "AfterSubmit"}, {"license_type", "B2"}}));

    // The clock shows the time left.
    EXPECT_TRUE(taking->lblTimeCounting()->isCounting());
    runClockTo(41);
    EXPECT_EQ(taking->lblTimeCounting()->text(), Taking::remainingTimeText(41, kB2.examDurationSeconds()));
    // 1320 - 41 = 1279 s, which is 21 minutes and 19 seconds.
    EXPECT_EQ(taking->lblTimeCounting()->text(), "21:19");

    // A pick only tints the sheet; nothing is judged before the submit.
    const auto& questions = taking->questionList();
    // An unanswered question's cell has the tertiary grouped background.
    EXPECT_EQ(colorOf(sheetCell(taking, 0)),
              QKColorExtensions::qk_GroupedBackgroundTertiary().resolved(taking->view()));
    tapOption(taking, rightOption(*questions[0]));
    // In after-submit mode a pick only marks the question as in progress.
    EXPECT_EQ(questions[0]->userInteractionState, QRVQuestion::UserInteractionState::doing);
    EXPECT_EQ(colorOf(sheetCell(taking, 0)), QRVColor::appBlue().resolved(taking->view()));
    EXPECT_EQ(sheetCell(taking, 0)->lblTitle()->text(), "1");

    // Paging: next, a tap on the sheet, previous.
    tap(taking->btnNextPage());
    settle();
    EXPECT_EQ(taking->curPageIndex(), 1);
    EXPECT_EQ(events("TAP_NEXT_QUESTION").size(), 1);
    // Question 2 gets a wrong answer, the one failure that grading counts later.
    tapOption(taking, wrongOption(*questions[1]));
    // A tap on a sheet cell jumps straight to that question's page.
    tap(sheetCell(taking, 20));
    settle();
    EXPECT_EQ(taking->curPageIndex(), 20);
    EXPECT_EQ(taking->currentPage()->pageIndex(), 20);
    tap(taking->btnPreviousPage());
    settle();
    // Previous from page 20 goes to 19, logged once.
    EXPECT_EQ(taking->curPageIndex(), 19);
    EXPECT_EQ(events("TAP_PREVIOUS_QUESTION").size(), 1);
    // The quick picker moves to the picked question and closes.
    tap(taking->btnQuestionPicker());
    settle();
    auto* sheet = qobject_cast<platform::ui::PopupSheet*>(top());
    ASSERT_TRUE(sheet);
    auto* picker = qobject_cast<QRVQuestionQuickPickerViewController*>(sheet->contentViewController());
    ASSERT_TRUE(picker);
    // The picker opens on the current question and lists all 35.
    EXPECT_EQ(picker->curIndex, 19);
    EXPECT_EQ(picker->questionCount, 35);
    picker->tableView()->scrollToRow({0, 7}, platform::ui::TableView::ScrollPosition::Middle, false);
    // Row 7 is scrolled into view and events are processed so its cell exists before the tap.
    QCoreApplication::processEvents();
    tap(picker->tableView()->cellForRow({0, 7}));
    settle();
    // The sheet has closed, so the taking screen is on top again.
    flushDeletes();
    EXPECT_EQ(top(), taking);
    EXPECT_EQ(taking->curPageIndex(), 7);
    // Critical questions carry their mark on the sheet.
    const auto& critical = kB2.specialQuestionIDs();
    // Each of the 35 cells shows the mark exactly when its question ID is in the critical list.
    for (int i = 0; i < 35; ++i) {
        const bool isCritical = std::find(critical.begin(), critical.end(),
                                          questions[std::size_t(i)]->questionID) != critical.end();
        EXPECT_EQ(sheetCell(taking, i)->viewSpecialQuestion()->isVisible(), isCritical) << i;
    }

    // Submitting with open questions says how many; "Không" keeps the attempt going.
    tap(taking->btnSubmit());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "NỘP BÀI THI NGAY?");
    // Two of the 35 questions are answered, so 33 are open.
    EXPECT_EQ(shownAlert()->message(), "Bạn còn 33 câu chưa trả lời. Bạn có chắc chắn muốn nộp bài ngay?");
    // Declining leaves the clock running and nothing graded.
    answerAlert("Không");
    EXPECT_EQ(top(), taking);
    EXPECT_FALSE(taking->isDidGradingExam());
    EXPECT_TRUE(taking->lblTimeCounting()->isCounting());

    // Everything answered (the first two as above, the rest right): the short message, then grading.
    for (std::size_t i = 2; i < questions.size(); ++i)
        pick(*questions[i], {rightOption(*questions[i])});
    tap(taking->btnSubmit());
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->message(), "Nộp bài thi ngay và chấm điểm.");
    // The short message appears once nothing is open; "Có" confirms and grades.
    answerAlert("Có");

    ASSERT_TRUE(taking->isDidGradingExam());
    const std::shared_ptr<QRVExamResult> graded = taking->examResult();
    ASSERT_TRUE(graded);
    // Questions 1 and 3 to 35 are right, 34 in all; question 2 is the one failure.
    EXPECT_EQ(graded->correctNum(), 34);
    EXPECT_EQ(graded->failNum(), 1);
    // The verdict is read, not assumed; the counts, events and stored data below must follow it.
    const bool passed = graded->resultState() == QRVExamResultState::passed;
    EXPECT_FALSE(taking->lblTimeCounting()->isCounting());
    EXPECT_FALSE(taking->lblTimeCounting()->isVisible());
    auto* result = qobject_cast<QRVExamResultV2ViewController*>(top());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->examResult, graded);
    EXPECT_FALSE(result->btnRetakeExam());
    EXPECT_EQ(QRVConfigurationManager::examCountPassed(), passed ? 1 : 0);
    EXPECT_EQ(QRVConfigurationManager::examCountFailed(), passed ? 0 : 1);
    // The event name carries the running count, 1, and the verdict.
    EXPECT_EQ(events(passed ? "EXAM_COUNT_1_PASSED" : "EXAM_COUNT_1_FAILED").size(), 1);
    ASSERT_EQ(events("exam_finish").size(), 1);
    EXPECT_EQ(parameters(events("exam_finish").first()),
              (QVariantMap{{"eva_mode", "AfterSubmit"},
                           {"license_type", "B2"},
                           {"result_state", passed ? "PASSED" : "FAILED"}}));
    // A fixed exam stores its result under the exam.
    const auto stored = QRVDatabaseManager::shared().examResult(taking->exam.get());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->correctNum, 34);
    // The answers went to the history once, at grading.
    EXPECT_EQ(QRVDatabaseManager::shared().questionHistory(kB2, questions[0]->questionID)->learnedCount, 1);

    // Back from the result skips the finished attempt; the tile shows the verdict.
    tap(button("Quay lại"));
    settle();
    flushDeletes();
    ASSERT_EQ(top(), list);
    // Two controllers remain: the finished taking screen is off the stack.
    EXPECT_EQ(navigation->viewControllers().size(), 2);
}

TEST_F(ExamTakingTest, TheInstantModeJudgesEachPickOnceAndForGood) {
    // Set before opening, so the intro and the exam_start event use it.
    QRVConfigurationManager::setExamEvaluationMode(QRVExamEvaluationMode::instantChooseAnswer);
    Taking* taking = openFixedExam();
    ASSERT_TRUE(taking);
    start(taking);
    EXPECT_EQ(parameters(events("exam_start").first()).value("eva_mode"), "Instantly");
    const auto& questions = taking->questionList();
    QRVQuestion& first = *questions[0];
    tapOption(taking, wrongOption(first));
    // In instant mode a wrong pick is judged and finished at once, tinted red, and logged as a
    // failure event for that question.
    EXPECT_EQ(first.userInteractionState, QRVQuestion::UserInteractionState::done);
    EXPECT_EQ(first.resultState, QRVQuestion::ResultState::fail);
    EXPECT_EQ(colorOf(sheetCell(taking, 0)), QRVColor::appRed().resolved(taking->view()));
    EXPECT_EQ(events("DB600_LEARN_QUESTION_FAILED_" + QString::number(first.questionID)).size(), 1);
    // The page now shows the explanation under the question.
    EXPECT_GT(taking->currentPage()->tableViewData.size(), 1u);
    // The answer stays as judged.
    tapOption(taking, rightOption(first));
    // A later tap on the right option leaves the first, judged selection.
    EXPECT_EQ(first.selectedAnswerNumbers(), QList<qint64>{wrongOption(first)});

    tap(taking->btnNextPage());
    settle();
    tapOption(taking, rightOption(*questions[1]));
    // A right pick tints green and logs no failure event.
    EXPECT_EQ(colorOf(sheetCell(taking, 1)), QRVColor::appGreen().resolved(taking->view()));
    EXPECT_EQ(events("DB600_LEARN_QUESTION_FAILED_" + QString::number(questions[1]->questionID)).size(), 0);

    // Grading keeps the one history record of each answer made at once.
    tap(taking->btnSubmit());
    answerAlert("Có");
    ASSERT_TRUE(taking->isDidGradingExam());
    // 33 of the 35 questions were never answered.
    EXPECT_EQ(taking->examResult()->notSubmitNum(), 33);
    // Grading adds no second history record for an answer judged at once.
    EXPECT_EQ(QRVDatabaseManager::shared().questionHistory(kB2, first.questionID)->learnedCount, 1);
}

TEST_F(ExamTakingTest, WhenTimeRunsOutWhatIsOpenClosesAndTheOnlyButtonGrades) {
    const int duration = kB2.examDurationSeconds();
    // Each pass opens a fresh random exam with a different overlay still open when time runs out.
    for (const char* open : {"nothing", "submit confirmation", "quick picker"}) {
        SCOPED_TRACE(open);
        Taking* taking = openRandomExam();
        ASSERT_TRUE(taking);
        ASSERT_TRUE(taking->exam->isRandomExam);
        ASSERT_EQ(taking->questionList().size(), 35u);
        start(taking);
        if (QString(open) == "submit confirmation") {
            tap(taking->btnSubmit());
            ASSERT_TRUE(shownAlert());
        } else if (QString(open) == "quick picker") {
            tap(taking->btnQuestionPicker());
            settle();
            ASSERT_TRUE(qobject_cast<platform::ui::PopupSheet*>(top()));
            EXPECT_EQ(events("TAP_QUESTION_PICKER").size(), 1);
        }
        // One second before the end the label reads 00:01.
        runClockTo(duration - 1);
        EXPECT_EQ(taking->lblTimeCounting()->text(), "00:01");
        // Five seconds past the end the time-out fires whatever is open; the flush removes the
        // closed picker or alert.
        runClockTo(duration + 5);
        flushDeletes();
        ASSERT_TRUE(shownAlert());
        EXPECT_EQ(shownAlert()->alertTitle(), "HẾT GIỜ");
        EXPECT_EQ(shownAlert()->message(), "Bạn đã hết giờ làm bài!");
        // One action only, so grading is the single way forward.
        ASSERT_EQ(shownAlert()->actions().size(), 1u);
        EXPECT_EQ(shownAlert()->actions()[0].title, "Nộp bài");
        // The label stops at 00:00.
        EXPECT_EQ(taking->lblTimeCounting()->text(), "00:00");
        EXPECT_FALSE(taking->isDidGradingExam());
        answerAlert("Nộp bài");

        // Nothing answered: failed; a random exam leaves no stored result.
        ASSERT_TRUE(taking->isDidGradingExam());
        EXPECT_EQ(taking->examResult()->notSubmitNum(), 35);
        EXPECT_EQ(taking->examResult()->resultState(), QRVExamResultState::failed);
        EXPECT_EQ(QRVDatabaseManager::shared().examResultCount(kB2, false), 0);
        ASSERT_TRUE(qobject_cast<QRVExamResultV2ViewController*>(top()));

        // Later requests only lead to the result: nothing is counted, logged or pushed again.
        const qint64 failed = QRVConfigurationManager::examCountFailed();
        const int pushed = int(navigation->viewControllers().size());
        // Grading, the grading button and back are asked for again; none may alert, count, log or
        // push.
        taking->gradeExam();
        taking->btnGradingExamTouchUpInside();
        taking->btnBackTouchUpInside();
        settle();
        EXPECT_FALSE(shownAlert());
        EXPECT_EQ(QRVConfigurationManager::examCountFailed(), failed);
        // Each graded attempt so far failed and logged exam_finish once, so the two counts match.
        EXPECT_EQ(events("exam_finish").size(), int(failed));
        EXPECT_EQ(int(navigation->viewControllers().size()), pushed);

        // Back to the dashboard so the next pass opens the list afresh.
        navigation->popToViewController(dashboard, false);
        settle();
        flushDeletes();
    }
    // Three passes, three failures, with the third-failure event logged once.
    EXPECT_EQ(QRVConfigurationManager::examCountFailed(), 3);
    EXPECT_EQ(events("EXAM_COUNT_3_FAILED").size(), 1);
}

TEST_F(ExamTakingTest, LeavingAfterTheStartAsksAndKeepsNothing) {
    Taking* taking = openFixedExam();
    ASSERT_TRUE(taking);
    start(taking);
    tapOption(taking, rightOption(*taking->questionList()[0]));
    // Kept to check that leaving writes no history for this question.
    const qint64 answered = taking->questionList()[0]->questionID;

    tap(button("Quay lại"));
    ASSERT_TRUE(shownAlert());
    EXPECT_EQ(shownAlert()->alertTitle(), "THOÁT BÀI THI?");
    EXPECT_EQ(shownAlert()->message(),
              "Dữ liệu bài thi đang làm sẽ không được lưu lại, bạn có chắc chắn muốn thoát?");
    // Declining keeps the attempt and its clock going.
    answerAlert("Không");
    EXPECT_EQ(top(), taking);
    EXPECT_TRUE(taking->lblTimeCounting()->isCounting());

    tap(button("Quay lại"));
    answerAlert("Có");
    flushDeletes();
    EXPECT_EQ(top(), list);
    // Entry 1 of the list data is the exam behind tile 1, the one opened here.
    EXPECT_FALSE(QRVDatabaseManager::shared().examResult(list->collectionViewData()[1].get()));
    EXPECT_FALSE(QRVDatabaseManager::shared().questionHistory(kB2, answered));
    // No pass or fail is counted for an attempt that was left.
    EXPECT_EQ(QRVConfigurationManager::examCountPassed() + QRVConfigurationManager::examCountFailed(), 0);
    EXPECT_TRUE(events("exam_finish").isEmpty());
}

TEST_F(ExamTakingTest, TheStoreReviewIsAskedOnlyAfterAPassFromTheSecondSessionOnce) {
    struct Case {
        const char* name;
        bool askedBefore;
        bool passes;
        qint64 session;
        bool reviewAtOnce;
    };
    // Only a first pass from session two asks for the review at once; the other cases show an
    // interstitial instead.
    const Case cases[] = {
        {"first pass, second session", false, true, 2, true},
        {"first pass, first session", false, true, 1, false},
        {"asked before", true, true, 5, false},
        {"failed", false, false, 5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no recorded review requests.
        platform::ui::StoreReview::clearRecorded();
        QRVConfigurationManager::setAppReviewIsDidRequest(c.askedBefore);
        QRVConfigurationManager::setSessionCounting(c.session);
        // Each case starts the exam afresh (not from the result stored before) and may show its
        // interstitials at once.
        ASSERT_TRUE(QRVDatabaseManager::shared().clearAllHistory());
        // The ad's last-serve time and per-session count are reset and interstitials readied, so
        // one may show at grading.
        QKAdManager::shared().lastDateServeInterstitial.reset();
        QKAdManager::shared()._curInterstitialAdDidServeInSession = 0;
        readyInterstitials();
        list = openExamList();
        ASSERT_TRUE(list);
        tapTile(list, 1);
        // Opening the exam shows an interstitial first, which is closed so the taking screen comes
        // to the top.
        closeFullScreenAd();
        auto* taking = qobject_cast<Taking*>(top());
        ASSERT_TRUE(taking);
        start(taking);
        if (c.passes)
            for (const auto& q : taking->questionList())
                pick(*q, {rightOption(*q)});
        // Graded directly, without the confirmation alert.
        taking->gradeExam();
        settle();
        // Guards the set-up: all right must pass, nothing answered must fail.
        ASSERT_EQ(taking->examResult()->resultState() == QRVExamResultState::passed, c.passes);

        // The review request and the interstitial exclude each other.
        EXPECT_EQ(bool(fullScreenAd()), !c.reviewAtOnce);
        if (fullScreenAd())
            closeFullScreenAd();
        auto* result = qobject_cast<QRVExamResultV2ViewController*>(top());
        ASSERT_TRUE(result);
        // The result screen's own rating prompt stays off in every case.
        EXPECT_FALSE(result->isShouldShowUserRating);
        EXPECT_EQ(platform::ui::StoreReview::requestCount(), c.reviewAtOnce ? 1 : 0);
        // The flag is set either by the case or by this grading's request.
        EXPECT_EQ(QRVConfigurationManager::appReviewIsDidRequest(), c.askedBefore || c.reviewAtOnce);

        navigation->popToViewController(dashboard, false);
        settle();
        flushDeletes();
        // Reset so the next case's pass is again a first pass.
        QRVConfigurationManager::setExamCountPassed(0);
    }
    // Logged once, by the one screen that asked.
    EXPECT_EQ(events("APP_REVIEW_ALERT_DID_SHOW").size(), 1);
}

} // namespace

// A push asking to open content arrives while an exam runs.
TEST_F(ExamTakingTest, APushIntoTheContentWaitsWhileTheExamRuns) {
    Taking* taking = openFixedExam();
    ASSERT_TRUE(taking);
    start(taking);
    // Turns null if the taking screen is deleted, showing whether the push tore it down.
    QPointer<Taking> alive = taking;
    QRVNotificationManager& notifications = QRVNotificationManager::shared();
    // Payload that asks to open the question with content ID "12".
    const QVariantMap payload{{"aps", QVariantMap{{"alert", "Tarvela"}}},
                              {"actionType", "QRV_InternalContent"},
                              {"contentType", "QRV_Question"},
                              {"contentID", "12"}};
    // The notification is accepted even though nothing opens now.
    EXPECT_TRUE(notifications.openNotification(QKNotification(payload)));
    settle();
    // The attempt stays on screen and the content waits for the dashboard.
    EXPECT_TRUE(alive);
    // The taking screen stays on top.
    EXPECT_EQ(window->topMostViewController(), taking);
    // The content is kept for later, with its ID.
    ASSERT_TRUE(notifications.notificationWillBeHandleLater());
    EXPECT_EQ(notifications.notificationWillBeHandleLater()->internalContentID, QString("12"));
    // Cleared so the shared manager holds no pending notification afterwards.
    notifications.setNotificationWillBeHandleLater(nullptr);
}
