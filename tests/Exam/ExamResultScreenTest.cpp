// The exam result screen: the verdict and its reason, the counts as filters that keep the question numbers,
// reviewing a question in the learning pager, the store-review request, the retake, and the way back.
#include "Common/QRVColor.h"
#include "Data/QRVExamResultRealm.h"
#include "Exam/ExamScreenTestSupport.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "Scenes/Exam/QRVExamResultQuestionV2TableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <algorithm>

using Result = QRVExamResultV2ViewController;
using Segment = Result::SegmentState;
using Row = QRVExamResultQuestionV2TableViewCell;
using Master = QRVQuestionLearningMasterViewController;

namespace {

// The character a label's text holds in place of an attached image. The expected texts below put
// it where the critical-question mark must sit, and the attachment counts are checked next to
// them.
const QChar kIcon(platform::ui::Label::kAttachmentCharacter);

// Builds on the exam-screen fixture with one fixed B2 exam. It also keeps the positions, 0 to 34,
// of that exam's questions whose IDs are in B2's special list, since rows and pager pages go by
// position and not by question ID.
class ExamResultScreenTest : public ExamScreenTest {
protected:
    void SetUp() override {
        ExamScreenTest::SetUp();
        // The first B2 exam of the sample content is the only exam these tests grade. grade()
        // reloads its questions, so this load only serves to find the critical positions.
        exam = QRVDatabaseManager::shared().exams(QRVLicenseType::otoB2).front();
        questions =
            QRVDatabaseManager::shared().examQuestions(exam.get()).value_or(QRVExamResult::Questions{});
        // grade(), plain() and the tests hard-code 35 positions, so any other count stops the
        // fixture here instead of indexing out of range.
        ASSERT_EQ(questions.size(), 35u);
        const auto& critical = QRVLicenseType(QRVLicenseType::otoB2).specialQuestionIDs();
        for (int i = 0; i < 35; ++i)
            if (std::find(critical.begin(), critical.end(), questions[std::size_t(i)]->questionID) !=
                critical.end())
                criticalIndices << i;
        // Several tests take criticalIndices.first() as the critical question to get wrong or to
        // find in the table, so an exam with none is refused here.
        ASSERT_FALSE(criticalIndices.isEmpty());
    }

    // Grades the exam with the questions at `open` left unanswered, those at `wrong` answered wrongly and the
    // rest right.
    std::shared_ptr<QRVExamResult> grade(const QList<int>& wrong, const QList<int>& open) {
        // Grading closes the questions it is given, so every attempt starts from fresh ones.
        questions =
            QRVDatabaseManager::shared().examQuestions(exam.get()).value_or(QRVExamResult::Questions{});
        // A position in both lists counts as wrong, because `wrong` is checked first. Every other
        // question gets its right option.
        for (int i = 0; i < 35; ++i) {
            QRVQuestion& q = *questions[std::size_t(i)];
            if (wrong.contains(i))
                pick(q, {wrongOption(q)});
            else if (!open.contains(i))
                pick(q, {rightOption(q)});
        }
        // Building the result grades the freshly answered questions; the tests then read both its
        // counts and the screen.
        return std::make_shared<QRVExamResult>(exam, questions);
    }
    // The first `n` questions that are not critical, from `from` on, skipping `besides`.
    QList<int> plain(int n, int from = 0, const QList<int>& besides = {}) const {
        QList<int> found;
        // Stops at `n` or after position 34, so it can return fewer than `n` and returns nothing
        // for n = 0. For example, plain(2, 6) gives 6 and 7 unless either is critical, in which
        // case the next plain positions stand in.
        for (int i = from; i < 35 && found.size() < n; ++i)
            if (!criticalIndices.contains(i) && !besides.contains(i))
                found << i;
        return found;
    }
    // Pushed on the dashboard's stack, as both openers do.
    Result* showResult(const std::shared_ptr<QRVExamResult>& result, bool rating = false) {
        // The result screen comes from the practice storyboard, where the base fixture registered
        // it.
        auto screen = QKViewController::qk_instantiateFrom<Result>(practice);
        EXPECT_TRUE(screen);
        screen->examResult = result;
        // True only in the review test, which expects the screen to request a store review when it
        // first appears.
        screen->isShouldShowUserRating = rating;
        screen->setHidesBottomBarWhenPushed(true);
        auto* shown = screen.get();
        // Embedded from the dashboard, so the screen lands on the dashboard's navigation stack and
        // a later pop returns there.
        QRVGUIManager::showViewController(
            std::move(screen), std::make_shared<QRVPresentingConfiguration>(
                                   QKCommonPresentingSource::navigationEmbedded, dashboard, std::nullopt));
        settle();
        EXPECT_EQ(top(), shown);
        return shown;
    }
    // The number and mark of every row of the filter on show.
    QStringList rows(Result* screen) {
        QStringList shown;
        platform::ui::TableView* table = screen->tableView();
        // Each row is scrolled to the middle and events are processed first, because the table
        // hands out cells only for rows on screen. A missing cell is recorded as "none", so the
        // list still has one entry per row.
        for (int r = 0; r < table->numberOfRows(0); ++r) {
            table->scrollToRow({0, r}, platform::ui::TableView::ScrollPosition::Middle, false);
            QCoreApplication::processEvents();
            auto* row = qobject_cast<Row*>(table->cellForRow({0, r}));
            shown << (row ? row->lblQuestionNum()->text() + " " + row->imgResult()->imageName() : "none");
        }
        return shown;
    }

    std::shared_ptr<QRVExam> exam;
    QRVExamResult::Questions questions;
    QList<int> criticalIndices;
};

// The four segment labels are read in segment order 0 to 3, expected as all, right, wrong and
// unanswered. With two unanswered questions, five plain wrong ones leave 28 right and fail. A
// single critical one wrong fails the attempt even with 32 right, and the reason then names the
// critical question with its icon.
TEST_F(ExamResultScreenTest, TheHeaderGivesTheVerdictAndItsReason) {
    struct Case {
        const char* name;
        int wrong;
        bool criticalWrong;
        QString verdict;
        QString reason;
        QStringList counts;
    };
    const Case cases[] = {
        {"failed on the count", 5, false, "RỚT", "Số câu đúng 28/35", {"Tất cả", "28", "5", "2"}},
        {"passed", 0, false, "ĐẠT", "Số câu đúng 33/35", {"Tất cả", "33", "0", "2"}},
        {"a critical question wrong",
         0,
         true,
         "RỚT",
         QString("Sai câu điểm liệt ") + kIcon,
         {"Tất cả", "32", "1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The open questions are taken from position 6 on, and the wrong ones skip them, so no
        // position is counted twice.
        const QList<int> open = plain(2, 6);
        QList<int> wrong = plain(c.wrong, 0, open);
        if (c.criticalWrong)
            wrong << criticalIndices.first();
        Result* screen = showResult(grade(wrong, open));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->title(), "Kết quả thi thử");
        EXPECT_EQ(screen->lblExamResult()->text(), c.verdict);
        // The expected colour is resolved against the screen's view, the same way the label's own
        // colour is set.
        EXPECT_EQ(screen->lblExamResult()->palette().color(QPalette::WindowText),
                  (c.verdict == "ĐẠT" ? QRVColor::appGreen() : QRVColor::appRed()).resolved(screen->view()));
        EXPECT_EQ(screen->lblResultExplanation()->text(), c.reason);
        // The icon is a real attachment only when the reason is a critical question.
        EXPECT_EQ(screen->lblResultExplanation()->textAttachments().size(), c.criticalWrong ? 1 : 0);
        QStringList counts;
        for (int s = 0; s < 4; ++s)
            counts << screen->segmentLabel(Segment(s))->text();
        EXPECT_EQ(counts, c.counts);
        // The result opens on the all filter, so all 35 questions are listed.
        EXPECT_EQ(screen->tableViewData().size(), 35u);
        // A result graded just now, and not read from history, has no retake button; compare the
        // stored-result test.
        EXPECT_FALSE(screen->btnRetakeExam());
        // Each case pops back and flushes deletions, so the next case starts with the dashboard on
        // top and the previous screen gone.
        navigation->popToViewController(dashboard, false);
        settle();
        flushDeletes();
    }
}

TEST_F(ExamResultScreenTest, FiltersKeepTheQuestionNumbersAndATapReviewsTheWholeAttempt) {
    const QList<int> open = plain(2, 5);
    const QList<int> wrong = plain(3, 0, open);
    Result* screen = showResult(grade(wrong, open));
    ASSERT_TRUE(screen);

    struct Filter {
        Segment segment;
        const char* event;
        QList<int> indices;
        QString mark;
    };
    // Every position that is neither open nor wrong counts as right, the critical ones included.
    QList<int> right;
    for (int i = 0; i < 35; ++i)
        if (!open.contains(i) && !wrong.contains(i))
            right << i;
    const Filter filters[] = {
        {Segment::notSubmitQuestion, "TAP_EXAM_RESULT_FILTER_NOT_SUBMIT", open, "icon_option_rect_not_pick"},
        {Segment::failQuestion, "TAP_EXAM_RESULT_FILTER_FAIL", wrong, "icon_option_rect_cross"},
        {Segment::correctQuestion, "TAP_EXAM_RESULT_FILTER_CORRECT", right.mid(0, 4),
         "icon_option_rect_check"},
    };
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.event);
        tap(screen->segmentButton(f.segment));
        settle();
        EXPECT_EQ(screen->segmentState(), f.segment);
        EXPECT_EQ(events(f.event).size(), 1);
        // Exactly one segment view is tinted, the chosen one; the other three stay clear.
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(platform::ui::backgroundColor(screen->segmentView(Segment(s))),
                      s == int(f.segment) ? platform::ui::Color(QRVColor::appBlueTranslucent())
                                          : platform::ui::Color(QRVColor::clear()));
        QStringList expected;
        // The number shown is the question's position in the whole exam plus one, not its place in
        // the filter. For example, open position 6 shows as "Câu số 7" even as the first row of
        // its filter.
        for (int i : f.indices)
            expected << (criticalIndices.contains(i) ? QString(kIcon) + " " : QString()) + "Câu số " +
                            QString::number(i + 1) + " " + f.mark;
        EXPECT_EQ(rows(screen).mid(0, int(f.indices.size())), expected);
    }
    // The loop ends on the correct filter, so its row data is the right questions and nothing
    // else.
    EXPECT_EQ(screen->tableViewData().size(), right.size());

    // A critical question's number carries the mark, in any filter.
    tap(screen->segmentButton(Segment::allQuestion));
    settle();
    EXPECT_EQ(events("TAP_EXAM_RESULT_FILTER_ALL").size(), 1);
    // Back on the all filter, a table row equals the question's position, so the critical position
    // can be scrolled to directly.
    const int critical = criticalIndices.first();
    platform::ui::TableView* table = screen->tableView();
    table->scrollToRow({0, critical}, platform::ui::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    auto* criticalRow = qobject_cast<Row*>(table->cellForRow({0, critical}));
    ASSERT_TRUE(criticalRow);
    EXPECT_EQ(criticalRow->lblQuestionNum()->text(),
              QString(kIcon) + " Câu số " + QString::number(critical + 1));
    EXPECT_EQ(criticalRow->lblQuestionNum()->textAttachments().size(), 1);

    // The second unanswered question, tapped in its filter, opens the pager there over all 35.
    tap(screen->segmentButton(Segment::notSubmitQuestion));
    settle();
    // Row 1 of the unanswered filter is open[1]. The pager must open on that question's position
    // in the whole list and be handed all 35 questions.
    table->scrollToRow({0, 1}, platform::ui::TableView::ScrollPosition::Middle, false);
    QCoreApplication::processEvents();
    tap(table->cellForRow({0, 1}));
    settle();
    auto* pager = qobject_cast<Master*>(top());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->usingMode, Master::UsingMode::examResult);
    EXPECT_EQ(pager->initializePageIndex, open[1]);
    ASSERT_TRUE(pager->examResultQuestionList);
    EXPECT_EQ(*pager->examResultQuestionList, screen->examResult->questionList());

    // Coming back asks for no review; an unknown filter tag changes nothing.
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(top(), screen);
    // The screen was shown without the rating flag, so appearing again requests no review.
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 0);
    // Tag 7 is outside the four segments, so the screen stays on the unanswered filter it showed
    // last.
    screen->btnSegmentTouchUpInside(7);
    EXPECT_EQ(screen->segmentState(), Segment::notSubmitQuestion);
}

TEST_F(ExamResultScreenTest, TheReviewIsAskedOnTheFirstAppearanceOnly) {
    // With the rating flag set, the first appearance requests a review, stores that it did so,
    // logs the alert event and clears the flag on the screen.
    Result* screen = showResult(grade({}, {}), true);
    ASSERT_TRUE(screen);
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 1);
    EXPECT_TRUE(QRVConfigurationManager::appReviewIsDidRequest());
    EXPECT_EQ(events("APP_REVIEW_ALERT_DID_SHOW").size(), 1);
    EXPECT_FALSE(screen->isShouldShowUserRating);

    // Pushing and popping a plain screen makes the result appear a second time. Because the flag
    // was cleared, the request count must stay at one.
    navigation->pushViewController(std::make_unique<QKViewController>(), false);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 1);
}

TEST_F(ExamResultScreenTest, AStoredResultOffersARetakeAfterTheInterstitial) {
    // Saving and reading back gives a result from history, which is the kind of result that shows
    // the retake button. Three plain wrong answers and none open give 32/35.
    QRVDatabaseManager::shared().saveExamResult(grade(plain(3), {})->storedResult());
    const auto stored = QRVDatabaseManager::shared().examResult(exam.get());
    ASSERT_TRUE(stored);
    const auto fromHistory = QRVExamResult::fromHistory(exam, *stored);
    ASSERT_TRUE(fromHistory && fromHistory->restoreQuestionStates());
    // Retaking goes through an interstitial, so the ads are readied first and the ad is closed
    // before the taking screen is looked for.
    readyInterstitials();
    Result* screen = showResult(fromHistory);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->lblResultExplanation()->text(), "Số câu đúng 32/35");
    platform::ui::Button* retake = screen->btnRetakeExam();
    ASSERT_TRUE(retake);
    EXPECT_TRUE(retake->isVisible());
    EXPECT_EQ(retake->size(), QSize(80, 32));

    tap(retake);
    settle();
    EXPECT_EQ(events("TAP_RE_TAKE_EXAM").size(), 1);
    closeFullScreenAd();
    auto* taking = qobject_cast<QRVExamTakingMasterV2ViewController*>(top());
    ASSERT_TRUE(taking);
    EXPECT_EQ(taking->exam, exam);
    EXPECT_EQ(taking->questionList().size(), 35u);
}

// The taking screen is pushed on the dashboard and started, then graded, which brings up its
// result. Going back from that result must skip the finished taking screen and land on the
// dashboard.
TEST_F(ExamResultScreenTest, BackNeverReturnsToTheFinishedAttempt) {
    // A result reached from a taking screen with no exam list below: back goes to the screen under it.
    auto taking = QKViewController::qk_instantiateFrom<QRVExamTakingMasterV2ViewController>(practice);
    taking->exam = exam;
    auto* shown = taking.get();
    QRVGUIManager::showViewController(
        std::move(taking), std::make_shared<QRVPresentingConfiguration>(
                               QKCommonPresentingSource::navigationEmbedded, dashboard, std::nullopt));
    settle();
    start(shown);
    shown->gradeExam();
    settle();
    ASSERT_TRUE(qobject_cast<Result*>(top()));
    tap(button("Quay lại"));
    settle();
    // Deleting the taking screen before the check makes sure it is not the screen left on top.
    flushDeletes();
    EXPECT_EQ(top(), dashboard);

    // A result alone closes by its configuration.
    Result* alone = showResult(grade({}, {}));
    ASSERT_TRUE(alone);
    tap(button("Quay lại"));
    settle();
    EXPECT_EQ(top(), dashboard);
}

} // namespace
