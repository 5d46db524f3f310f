// The learning pager driven as a learner drives it, over the sample content: the list and title of every
// mode, the paging buttons, swiping, the quick picker, answering with the verdict rows and the history
// record, the page memory of the practice lists, the bookmark and the way back.
#include "Data/QRVQuestionHistory.h"
#include "Data/QRVSign.h"
#include "LearningScreenTestSupport.h"
#include "Platform/Ads/BannerView.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PopupSheet.h"
#include "QKAdKit/QKAdAccount.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVBookmarkButton.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionExplanationTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTableViewCell.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"

#include <algorithm>
#include <set>

using Index = QRVQuestionOptionIndex;
using State = QRVQuestionOptionViewState;
using platform::ui::ViewController;

namespace {

// The index label marks a learned question with this inline attachment character after its text,
// so the expected label is built from it.
const QString kAttachment = QString(QChar(platform::ui::Label::kAttachmentCharacter));
const QRVLicenseType kB2 = QRVLicenseType::otoB2;

// Every test starts on a freshly launched app with licence B2. The A1 case launches again partway
// through.
class LearningPagerTest : public LearningScreenTest {
protected:
    void SetUp() override {
        LearningScreenTest::SetUp();
        launch(kB2);
    }

    static QRVDatabaseManager& db() { return QRVDatabaseManager::shared(); }
    static std::shared_ptr<QRVQuestion> stored(qint64 id) { return db().question(id, kB2); }
    // Answers are written straight to the database, without the pager. A wrong answer records
    // option 4 as the pick, and a right one records the first correct option.
    static void answer(qint64 id, bool wrong) {
        const auto q = stored(id);
        ASSERT_TRUE(q);
        db().recordAnswer(kB2, q.get(), wrong, QList<qint64>{wrong ? 4 : q->answerList.first()});
    }
    // The page memory as stored: key to page.
    static std::map<QString, qint64> pageMemory() {
        std::map<QString, qint64> found;
        if (const std::optional<QVariantMap>& dict = db().practiceLastStateDict())
            for (auto it = dict->begin(); it != dict->end(); ++it)
                found[it.key()] = it.value().toLongLong();
        return found;
    }
    // All practice-list keys here are for bank600 and B2. A nullopt topic is the key of the whole
    // list.
    static QString topicKey(std::optional<QRVQuestionType> topic) {
        return QRVDatabaseManager::practiceStateKey(QRVQuestionBank::bank600, kB2, topic);
    }

    // Drags the page area sideways: negative for the next page. A short drag is given up.
    void swipe(QRVQuestionLearningMasterViewController* pager, int dx) {
        const QPoint c = centerOf(pager->pageViewController->view());
        drag(c - QPoint(dx / 2, 0), c + QPoint(dx / 2, 0));
        QCoreApplication::processEvents();
        flushDeletes();
    }
    // The page shown: its index and its question's number.
    static std::pair<int, qint64> shown(QRVQuestionLearningMasterViewController* pager) {
        QRVQuestionDetailViewController* page = frontPage(pager);
        if (!page || !page->question())
            return {-1, -1};
        return {page->pageIndex(), page->question()->questionID};
    }
    // The picker is shown inside a PopupSheet presented by the pager. If anything else is
    // presented, the result is nullptr. Otherwise it waits until the picker has appeared, since
    // its rows and scroll position are read right after.
    QRVQuestionQuickPickerViewController* openPicker(QRVQuestionLearningMasterViewController* pager) {
        tap(pager->btnQuestionPicker);
        auto* sheet = qobject_cast<platform::ui::PopupSheet*>(pager->presentedViewController());
        if (!sheet)
            return nullptr;
        auto* picker = qobject_cast<QRVQuestionQuickPickerViewController*>(sheet->contentViewController());
        EXPECT_TRUE(waitFor([picker] { return picker && picker->isAppeared(); }));
        return picker;
    }
    // Option indices start at 1, so the first count options are read as Index(1) to Index(count).
    static std::vector<State> optionStates(QRVQuestionTableViewCell* cell, int count) {
        std::vector<State> states;
        for (int i = 1; i <= count; ++i)
            states.push_back(cell->optionView(Index(i))->state());
        return states;
    }
    // Histories of every topic under B2. No result reads as an empty list.
    std::vector<std::shared_ptr<QRVQuestionHistory>> histories() const {
        return db()
            .learnedQuestionHistories(kB2, std::nullopt)
            .value_or(std::vector<std::shared_ptr<QRVQuestionHistory>>{});
    }
};

// The setup gives three wrong answers (20, 7, 310), one right answer (11), and bookmarks added in
// the order 42, 8, 500. Each mode is then opened in turn.
TEST_F(LearningPagerTest, EveryModeLoadsItsListUnderItsTitle) {
    for (qint64 id : {20, 7, 310})
        answer(id, true);
    answer(11, false);
    for (qint64 id : {42, 8, 500})
        db().addBookmark(kB2, stored(id).get());
    const Questions examList = {stored(3), stored(1), stored(2)};

    // The sign topic is the consecutive ids 305 to 486, which is 182 questions, the count the
    // paging test relies on.
    QList<qint64> signTopic;
    for (qint64 id = 305; id <= 486; ++id)
        signTopic << id;
    QList<qint64> all;
    for (qint64 id = 1; id <= 600; ++id)
        all << id;
    // Not learned means all 600 ids minus the four answered above, right or wrong alike.
    QList<qint64> notLearned = all;
    for (qint64 id : {20, 7, 310, 11})
        notLearned.removeOne(id);
    QList<qint64> critical;
    for (qint64 id : QRVLicenseType(kB2).specialQuestionIDs())
        critical << id;
    std::sort(critical.begin(), critical.end());
    const QList<qint64> mostFailed = db().mostFailedQuestionIDs(kB2);
    ASSERT_GE(mostFailed.size(), 2);

    // Where ordered is false, only membership is pinned, so the loaded ids are sorted before
    // comparing. The expected ids are sorted already. Bookmarks come out newest first (500, 8,
    // 42), and the exam list keeps its given order (3, 1, 2).
    const struct {
        Mode mode;
        std::optional<QRVQuestionType> topic;
        QString title;
        QList<qint64> ids;
        bool ordered;
    } cases[] = {
        {Mode::learningNormal, std::nullopt, "Tất cả câu hỏi", all, true},
        {Mode::learningNormal, QRVQuestionType::bienBao, QRVQuestionType(QRVQuestionType::bienBao).title(),
         signTopic, true},
        {Mode::learningWrongQuestionOnly, std::nullopt, "Câu sai", {7, 20, 310}, false},
        {Mode::learningNotLearnedQuestionOnly, std::nullopt, "Câu chưa học", notLearned, false},
        {Mode::learningMostFailedQuestion, std::nullopt, "50 câu hay sai", mostFailed, true},
        {Mode::learningSpecialQuestion, QRVQuestionType::specialQuestion, "Câu hỏi điểm liệt", critical,
         false},
        {Mode::learningBookmarkedQuestion, std::nullopt, "Câu hỏi đã lưu", {500, 8, 42}, true},
        {Mode::examResult, std::nullopt, "Kết quả thi", {3, 1, 2}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        QRVQuestionLearningMasterViewController* pager =
            openPager(c.mode, c.mode == Mode::examResult ? std::nullopt : std::optional(kB2), c.topic, 0,
                      c.mode == Mode::examResult ? std::optional(examList) : std::nullopt);
        ASSERT_TRUE(pager);
        EXPECT_EQ(pager->title(), c.title);
        QList<qint64> loaded = ids(pager->questionList);
        if (!c.ordered)
            std::sort(loaded.begin(), loaded.end());
        EXPECT_EQ(loaded, c.ids);
        // Exam result pages, and the picker opened over them, use examReview. All other modes use
        // learning.
        const QRVQuestionViewMode pageMode =
            c.mode == Mode::examResult ? QRVQuestionViewMode::examReview : QRVQuestionViewMode::learning;
        ASSERT_TRUE(frontPage(pager));
        EXPECT_EQ(frontPage(pager)->usingMode, pageMode);
        EXPECT_EQ(frontPage(pager)->totalQuestion, c.ids.size());
        QRVQuestionQuickPickerViewController* picker = openPicker(pager);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->usingMode, pageMode);
        EXPECT_EQ(picker->questionCount, c.ids.size());
        // The picker sheet is dismissed before the pager is closed, so the next case starts with
        // nothing presented.
        pager->dismiss(false);
        closePager();
    }
}

// With no bookmarks, the list is empty and no page is made. The query flag stays false, which
// makes the pager load again the next time it appears.
TEST_F(LearningPagerTest, AnEmptyListShowsNoPageAndIsAskedForAgainOnTheNextAppearance) {
    QRVQuestionLearningMasterViewController* pager = openPager(Mode::learningBookmarkedQuestion, kB2);
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->questionList.empty());
    EXPECT_EQ(frontPage(pager), nullptr);
    EXPECT_FALSE(pager->_isDidQueryGetQuestionList);
    // The buttons that act on the shown question do nothing.
    tap(pager->btnBottomCenter);
    tap(pager->btnNextPage);
    EXPECT_EQ(frontPage(pager), nullptr);

    // Bookmarked elsewhere, then back on the pager: the list is there now.
    db().addBookmark(kB2, stored(9).get());
    auto other = std::make_unique<QKViewController>();
    navigation->pushViewController(std::move(other), false);
    navigation->popViewController(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(ids(pager->questionList), QList<qint64>{9});
    EXPECT_EQ(shown(pager), std::make_pair(0, qint64(9)));
}

// One question hides both paging buttons. A second one shows them, with the check button in
// between.
TEST_F(LearningPagerTest, PagingButtonsShowFromTwoQuestionsOn) {
    db().addBookmark(kB2, stored(42).get());
    QRVQuestionLearningMasterViewController* pager = openPager(Mode::learningBookmarkedQuestion, kB2);
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->btnPreviousPage->isHidden());
    EXPECT_TRUE(pager->btnNextPage->isHidden());
    closePager();

    db().addBookmark(kB2, stored(43).get());
    pager = openPager(Mode::learningBookmarkedQuestion, kB2);
    ASSERT_TRUE(pager);
    EXPECT_TRUE(pager->btnPreviousPage->isVisible());
    EXPECT_TRUE(pager->btnNextPage->isVisible());
    EXPECT_TRUE(pager->btnBottomCenter->isVisible());
}

TEST_F(LearningPagerTest, ButtonsSwipesAndThePickerMoveThroughTheListAndSayWhereTheyWent) {
    QRVQuestionLearningMasterViewController* pager =
        openPager(Mode::learningNormal, kB2, QRVQuestionType::bienBao);
    ASSERT_TRUE(pager);
    const int count = int(pager->questionList.size());
    ASSERT_EQ(count, 182);
    EXPECT_EQ(shown(pager), std::make_pair(0, qint64(305)));
    QRVQuestionTableViewCell* cell = questionCell(frontPage(pager));
    ASSERT_TRUE(cell);
    // The index label counts from 1, so page index 0 reads as question 1 of 182.
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, "Câu 1/182");

    // Previous on the first page stays put, but the tap is still logged, as the event list at the
    // end shows.
    tap(pager->btnPreviousPage); // nothing before the first page
    EXPECT_EQ(shown(pager), std::make_pair(0, qint64(305)));
    tap(pager->btnNextPage);
    EXPECT_EQ(shown(pager), std::make_pair(1, qint64(306)));
    EXPECT_EQ(pager->curPageIndex, 1);

    // A swipe moves the page and writes the new index to the topic's page memory, just as the
    // buttons do.
    swipe(pager, -300);
    EXPECT_EQ(shown(pager), std::make_pair(2, qint64(307)));
    EXPECT_EQ(pager->curPageIndex, 2);
    EXPECT_EQ(pageMemory()[topicKey(QRVQuestionType::bienBao)], 2);
    swipe(pager, 300);
    EXPECT_EQ(shown(pager), std::make_pair(1, qint64(306)));
    // A 60-point drag is given up, so the page, curPageIndex and the stored page all stay at 1.
    swipe(pager, -60); // given up half way
    EXPECT_EQ(shown(pager), std::make_pair(1, qint64(306)));
    EXPECT_EQ(pager->curPageIndex, 1);
    EXPECT_EQ(pageMemory()[topicKey(QRVQuestionType::bienBao)], 1);

    // The picker: a bottom sheet of the screen's width with the current question's row on top.
    QRVQuestionQuickPickerViewController* picker = openPicker(pager);
    ASSERT_TRUE(picker);
    auto* sheet = picker->popUpController();
    ASSERT_TRUE(sheet);
    const QSizeF screen = QKDeviceExtensions::screenSize();
    // The sheet is as wide as the screen and as tall as the screen less 250, but never below 465.
    // For example, an 800-point screen gives 550, and a 600-point screen gives 465.
    EXPECT_EQ(sheet->contentSize(), QSizeF(screen.width(), std::max(screen.height() - 250, qreal(465))));
    // The picker starts on the pager's page, and its first visible row is that page's row.
    EXPECT_EQ(picker->curIndex, 1);
    ASSERT_FALSE(picker->tableView()->indexPathsForVisibleRows().isEmpty());
    EXPECT_EQ(picker->tableView()->indexPathsForVisibleRows().first().row, 1);
    // A row far down: the sheet closes on the picked page.
    picker->tableView()->scrollToRow({0, count - 1}, platform::ui::TableView::ScrollPosition::Bottom, false);
    QCoreApplication::processEvents();
    tap(picker->tableView()->cellForRow({0, count - 1}));
    ASSERT_TRUE(waitFor([&] { return pager->presentedViewController() == nullptr; }));
    EXPECT_EQ(shown(pager), std::make_pair(count - 1, qint64(486)));
    EXPECT_EQ(pageMemory()[topicKey(QRVQuestionType::bienBao)], count - 1);

    // Neither next nor a forward swipe goes past the last page. The next tap is still logged, but
    // swipes log nothing.
    tap(pager->btnNextPage); // nothing after the last page
    EXPECT_EQ(shown(pager), std::make_pair(count - 1, qint64(486)));
    swipe(pager, -300);
    EXPECT_EQ(shown(pager), std::make_pair(count - 1, qint64(486)));

    // Picking an earlier question turns back to it.
    picker = openPicker(pager);
    ASSERT_TRUE(picker);
    picker->tableView()->scrollToRow({0, 5}, platform::ui::TableView::ScrollPosition::Top, false);
    QCoreApplication::processEvents();
    tap(picker->tableView()->cellForRow({0, 5}));
    ASSERT_TRUE(waitFor([&] { return pager->presentedViewController() == nullptr; }));
    EXPECT_EQ(shown(pager), std::make_pair(5, qint64(310)));

    // Only button and picker taps are logged, each one even when it has no effect. The three
    // swipes add no event.
    EXPECT_EQ(events(), QStringList({"TAP_PREVIOUS_QUESTION", "TAP_NEXT_QUESTION", "TAP_QUESTION_PICKER",
                                     "TAP_NEXT_QUESTION", "TAP_QUESTION_PICKER"}));
}

// Question 305's right answer is 2, so picking 4 is a wrong answer.
TEST_F(LearningPagerTest, AWrongAnswerShowsTheVerdictAndTheSignsAndIsRecordedOnce) {
    QRVQuestionLearningMasterViewController* pager =
        openPager(Mode::learningNormal, kB2, QRVQuestionType::bienBao);
    ASSERT_TRUE(pager);
    QRVQuestionDetailViewController* page = frontPage(pager);
    ASSERT_TRUE(page);
    const auto q = page->question();
    ASSERT_EQ(q->questionID, 305);
    ASSERT_EQ(q->answerList.first(), 2);

    // One tap on a single-answer question answers it at once. The right option turns positive and
    // the picked wrong one negative.
    tapOption(page, 4);
    QRVQuestionTableViewCell* cell = questionCell(page);
    ASSERT_TRUE(cell);
    EXPECT_EQ(optionStates(cell, 4),
              (std::vector<State>{State::normal, State::positive, State::normal, State::negative}));
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, "Câu 1/182 | đã học " + kAttachment);

    // The answered page has 6 rows: the question, the explanation card at row 1, and the three
    // referenced signs in rows 3 to 5.
    ASSERT_EQ(page->tableView()->numberOfRows(0), 6);
    auto* card = cellAt<QRVQuestionExplanationTableViewCell>(page->tableView(), 1);
    ASSERT_TRUE(card);
    EXPECT_EQ(card->lblResult->text(), "SAI. Bạn đã chọn đáp án số 4.");
    EXPECT_EQ(card->lblAnswerInfo->text(), "Đáp án đúng: số 2. Giải thích đáp án:");
    EXPECT_EQ(card->lblExplanation->attributedText()->text, q->answerExplain);
    QStringList signs;
    for (int row = 3; row < 6; ++row) {
        auto* signCell = cellAt<QRVQuestionSignReferenceTableViewCell>(page->tableView(), row);
        ASSERT_TRUE(signCell);
        signs << signCell->lblSignID->text();
    }
    EXPECT_EQ(signs, QStringList({"W.201a", "P.102", "R.303"}));

    // One record holds one learning and one wrong answer with pick 4. The failure event carries
    // the question id.
    const auto records = histories();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]->questionID, 305);
    EXPECT_EQ(records[0]->learnedCount, 1);
    EXPECT_EQ(records[0]->wrongCount, 1);
    EXPECT_EQ(records[0]->lastAnswers, QList<qint64>{4});
    EXPECT_EQ(events(), QStringList{"DB600_LEARN_QUESTION_FAILED_305"});

    // Later taps, and the check button, change nothing.
    tapOption(page, 2);
    tapOption(page, 4);
    tap(pager->btnBottomCenter);
    EXPECT_EQ(q->currentSelectedOption, QList<Index>{Index::option_4});
    EXPECT_EQ(optionStates(questionCell(page), 4),
              (std::vector<State>{State::normal, State::positive, State::normal, State::negative}));
    ASSERT_EQ(histories().size(), 1u);
    EXPECT_EQ(histories()[0]->learnedCount, 1);
    EXPECT_EQ(events().size(), 1);

    // Turning away and back shows the same answer: it lives on the list's question.
    tap(pager->btnNextPage);
    tap(pager->btnPreviousPage);
    page = frontPage(pager);
    EXPECT_EQ(page->question(), q);
    EXPECT_EQ(page->tableView()->numberOfRows(0), 6);
    EXPECT_EQ(questionCell(page)->optionView(Index::option_4)->state(), State::negative);
}

// Each case opens a topic at a page: sign page 1 is 306, picture-situation page 3 is 490, and
// concepts page 41 is 42. Only the topics whose questions cite signs get rows past the card.
TEST_F(LearningPagerTest, ARightAnswerIsRecordedWithoutAWrongMark) {
    const struct {
        std::optional<QRVQuestionType> topic;
        int page;
        qint64 id;
        bool signRows;
    } cases[] = {
        {QRVQuestionType::bienBao, 1, 306, true},
        {QRVQuestionType::saHinh, 3, 490, true},
        {QRVQuestionType::khaiNiemQuyTac, 41, 42, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        QRVQuestionLearningMasterViewController* pager =
            openPager(Mode::learningNormal, kB2, c.topic, c.page);
        ASSERT_TRUE(pager);
        QRVQuestionDetailViewController* page = frontPage(pager);
        ASSERT_TRUE(page);
        ASSERT_EQ(page->question()->questionID, c.id);
        const int right = int(page->question()->answerList.first());
        tapOption(page, right);
        EXPECT_EQ(questionCell(page)->optionView(Index(right))->state(), State::positive);
        auto* card = cellAt<QRVQuestionExplanationTableViewCell>(page->tableView(), 1);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->lblResult->text(), "ĐÚNG");
        EXPECT_EQ(page->tableView()->numberOfRows(0) > 2, c.signRows);
        const auto record = db().questionHistory(kB2, c.id);
        ASSERT_TRUE(record);
        EXPECT_EQ(record->learnedCount, 1);
        EXPECT_EQ(record->wrongCount, 0);
        EXPECT_EQ(record->lastAnswers, QList<qint64>{right});
        closePager();
    }
    // Three right answers give three records and log no event, because only failures are logged.
    EXPECT_EQ(histories().size(), 3u);
    EXPECT_TRUE(events().isEmpty());
}

// Check with nothing picked leaves the question in doing. Only the question row shows, and nothing
// is recorded or logged.
TEST_F(LearningPagerTest, CheckingWithNothingPickedLeavesTheQuestionOpen) {
    QRVQuestionLearningMasterViewController* pager = openPager(Mode::learningNormal, kB2);
    ASSERT_TRUE(pager);
    tap(pager->btnBottomCenter);
    const auto q = frontPage(pager)->question();
    EXPECT_EQ(q->userInteractionState, QRVQuestion::UserInteractionState::doing);
    EXPECT_EQ(frontPage(pager)->tableView()->numberOfRows(0), 1);
    EXPECT_TRUE(histories().empty());
    EXPECT_TRUE(events().isEmpty());
}

// The whole list, each topic, the critical questions and the most-failed list remember their page,
// the last one under its own key. The wrong, not learned, bookmarked and exam lists store nothing.
TEST_F(LearningPagerTest, ThePracticeListsRememberTheirPagePerLicenceAndTopic) {
    for (qint64 id : {20, 7})
        answer(id, true);
    for (qint64 id : {42, 8})
        db().addBookmark(kB2, stored(id).get());
    const Questions examList = {stored(3), stored(1), stored(2)};
    const struct {
        Mode mode;
        std::optional<QRVQuestionType> topic;
        std::optional<QString> key;
    } cases[] = {
        {Mode::learningNormal, QRVQuestionType::bienBao, topicKey(QRVQuestionType::bienBao)},
        {Mode::learningNormal, std::nullopt, topicKey(std::nullopt)},
        {Mode::learningSpecialQuestion, QRVQuestionType::specialQuestion,
         topicKey(QRVQuestionType::specialQuestion)},
        {Mode::learningMostFailedQuestion, std::nullopt,
         QRVDatabaseManager::mostFailedPracticeStateKey(QRVQuestionBank::bank600, kB2)},
        {Mode::learningWrongQuestionOnly, std::nullopt, std::nullopt},
        {Mode::learningNotLearnedQuestionOnly, std::nullopt, std::nullopt},
        {Mode::learningBookmarkedQuestion, std::nullopt, std::nullopt},
        {Mode::examResult, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.value_or("no memory").toStdString());
        // The memory is cleared for each case, so whole-map equality sees only the write from this
        // case.
        db().resetPracticeLastStateDict();
        QRVQuestionLearningMasterViewController* pager = openPager(
            c.mode, kB2, c.topic, 0, c.mode == Mode::examResult ? std::optional(examList) : std::nullopt);
        ASSERT_TRUE(pager);
        tap(pager->btnNextPage);
        EXPECT_EQ(pager->curPageIndex, 1);
        const std::map<QString, qint64> expected =
            c.key ? std::map<QString, qint64>{{*c.key, 1}} : std::map<QString, qint64>{};
        EXPECT_EQ(pageMemory(), expected);
        closePager();

        // The next visit starts where this one ended; the other lists start on their first page.
        pager = openPager(c.mode, kB2, c.topic, 0,
                          c.mode == Mode::examResult ? std::optional(examList) : std::nullopt);
        ASSERT_TRUE(pager);
        EXPECT_EQ(shown(pager).first, c.key ? 1 : 0);
        closePager();
    }
}

// The stored page wins when it lies in 0..181. Past the end (182) or negative, it falls back to 0.
// With nothing stored, the given page is used if it is in range, and otherwise 0.
TEST_F(LearningPagerTest, TheStartPageIsTheStoredOneTheGivenOneOrTheFirst) {
    const struct {
        std::optional<qint64> stored;
        int initializePageIndex;
        int expected;
        const char* what;
    } cases[] = {
        {37, 0, 37, "a stored page inside the list"},
        {37, 12, 37, "the stored page wins over the given one"},
        {182, 12, 0, "a stored page past the list falls back to the first"},
        {-3, 12, 0, "a negative stored page falls back to the first"},
        {std::nullopt, 12, 12, "nothing stored: the given page"},
        {std::nullopt, 500, 0, "a given page past the list falls back to the first"},
        {std::nullopt, -1, 0, "a negative given page falls back to the first"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().resetPracticeLastStateDict();
        if (c.stored)
            db().setPracticeLastState(topicKey(QRVQuestionType::bienBao), *c.stored);
        QRVQuestionLearningMasterViewController* pager =
            openPager(Mode::learningNormal, kB2, QRVQuestionType::bienBao, c.initializePageIndex);
        ASSERT_TRUE(pager);
        // The sign topic's ids are consecutive, so the page at index p holds question 305 + p.
        EXPECT_EQ(shown(pager), std::make_pair(c.expected, qint64(305 + c.expected)));
        // The start page is written as soon as the pager opens. A missing key would also read as 0
        // here, so the cases expecting 0 do not prove the write.
        EXPECT_EQ(pageMemory()[topicKey(QRVQuestionType::bienBao)], c.expected) << "written on opening";
        closePager();
    }
}

// The pre-picked question 42 is moved to the front of the whole list, not added twice, so the size
// stays 600. That makes page 2 hold question 2, and the stored 37 is neither used nor overwritten.
TEST_F(LearningPagerTest, APrePickedQuestionIsTheFirstPageAndLeavesThePageMemoryAlone) {
    db().setPracticeLastState(topicKey(std::nullopt), 37);
    QRVQuestionLearningMasterViewController* pager =
        openPager(Mode::learningNormal, kB2, std::nullopt, 0, std::nullopt, stored(42));
    ASSERT_TRUE(pager);
    EXPECT_EQ(shown(pager), std::make_pair(0, qint64(42)));
    EXPECT_EQ(pager->questionList.size(), 600u) << "shown once";
    EXPECT_EQ(std::count_if(pager->questionList.begin(), pager->questionList.end(),
                            [](const auto& q) { return q->questionID == 42; }),
              1);
    tap(pager->btnNextPage);
    swipe(pager, -300);
    EXPECT_EQ(shown(pager), std::make_pair(2, qint64(2)));
    EXPECT_EQ(pageMemory(), (std::map<QString, qint64>{{topicKey(std::nullopt), 37}}));
    closePager();

    // A question outside the licence's list is put in front of it.
    launch(QRVLicenseType::motoA1);
    const auto outside = db().question(5, std::nullopt);
    ASSERT_TRUE(outside);
    ASSERT_FALSE(outside->isBelongA1);
    pager = openPager(Mode::learningNormal, QRVLicenseType::motoA1, std::nullopt, 0, std::nullopt, outside);
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->questionList.size(), 201u);
    EXPECT_EQ(shown(pager), std::make_pair(0, qint64(5)));
}

// Each tap flips both the stored bookmark and the button's selected state, so the two stay in
// step.
TEST_F(LearningPagerTest, TheBookmarkButtonTogglesTheBookmarkOfTheShownQuestion) {
    QRVQuestionLearningMasterViewController* pager = openPager(Mode::learningNormal, kB2);
    ASSERT_TRUE(pager);
    QRVQuestionTableViewCell* cell = questionCell(frontPage(pager));
    ASSERT_TRUE(cell);
    const auto q = frontPage(pager)->question();
    EXPECT_FALSE(cell->btnBookmark->isSelected());
    tap(cell->btnBookmark);
    EXPECT_TRUE(db().isBookmarked(kB2, q.get()));
    EXPECT_TRUE(cell->btnBookmark->isSelected());
    EXPECT_EQ(ids(db().bookmarkedQuestions(kB2)), QList<qint64>{q->questionID});
    tap(cell->btnBookmark);
    EXPECT_FALSE(db().isBookmarked(kB2, q.get()));
    EXPECT_FALSE(cell->btnBookmark->isSelected());
    EXPECT_TRUE(db().bookmarkedQuestions(kB2).empty());
}

// The hub's inputs land on the pager unchanged. Exam result page 1 of the list (3, 1) shows
// question 1.
TEST_F(LearningPagerTest, TheHubWritesTheInputsAndTheScreenClosesTheWayItCame) {
    const Questions examList = {stored(3), stored(1)};
    const auto configuration = std::make_shared<QRVPresentingConfiguration>(
        QKCommonPresentingSource::navigationEmbedded, dashboard, std::nullopt);
    QRVGUIManager::showQuestionLearning(Mode::examResult, 1, examList, nullptr, kB2, QRVQuestionType::saHinh,
                                        0, configuration);
    auto* pager = qobject_cast<QRVQuestionLearningMasterViewController*>(navigation->topViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->usingMode, Mode::examResult);
    EXPECT_EQ(pager->initializePageIndex, 1);
    EXPECT_EQ(pager->examResultQuestionList, std::optional(examList));
    EXPECT_EQ(pager->license, std::optional(kB2));
    EXPECT_EQ(pager->questionType, std::optional<QRVQuestionType>(QRVQuestionType::saHinh));
    EXPECT_EQ(pager->questionNumWillLearn, 0);
    EXPECT_TRUE(pager->hidesBottomBarWhenPushed());
    EXPECT_EQ(pager->presentingConfiguration(), configuration);
    EXPECT_EQ(shown(pager), std::make_pair(1, qint64(1)));
    // The learning banner under the pages.
    EXPECT_EQ(pager->adBannerView->adUnitID(), QKAdAccount::learningBannerAdUnitID);

    // The comment button pushes the thread of the question on show.
    const QRVStoryboard comment = QRVStoryboard::comment;
    // The comment screen is registered so the tap can build it, then registered again with an
    // empty value once the push has happened.
    comment.registerScreen<QRVQuestionCommentViewController>();
    tap(pager->btnComment);
    auto* comments = qobject_cast<QRVQuestionCommentViewController*>(navigation->topViewController());
    comment.registerScreen(QStringLiteral("QRVQuestionCommentViewController"), {});
    ASSERT_TRUE(comments);
    EXPECT_EQ(comments->question, frontPage(pager)->question());
    EXPECT_TRUE(comments->hidesBottomBarWhenPushed());
    ASSERT_TRUE(comments->presentingConfiguration());
    EXPECT_EQ(comments->presentingConfiguration()->presentingSource(),
              QKCommonPresentingSource::navigationEmbedded);
    // Each back button pops its own screen, because both screens were shown navigation-embedded:
    // first back to the pager, then back to the dashboard.
    comments->btnBackTouchUpInside();
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == pager; }));

    tap(pager->btnBack);
    ASSERT_TRUE(waitFor([&] { return navigation->topViewController() == dashboard; }));
}

} // namespace
