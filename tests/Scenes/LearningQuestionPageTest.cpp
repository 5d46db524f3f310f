// The question page: its rows for the question's state (explanation, sign heading and signs only for the sign
// and diagram topics), what it hands its question cell, where option taps go and what a row tap opens.
#include "Common/QRVCellHelperLearningScense.h"
#include "Data/QRVSign.h"
#include "LearningScreenTestSupport.h"
#include "LearningTestContent.h"
#include "Platform/UI/Label.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionExplanationTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"

using Index = QRVQuestionOptionIndex;
using Row = QRVCellHelperLearningScense;

namespace {

// Tests the question detail page as a pager would fill it. showPage builds the page from the
// learning storyboard, sets its mode, question, total and page index, makes a RecordingPager its
// delegate and pushes it over the fixture's dashboard. The rows helper turns tableViewData into
// short strings, so a whole row list can be compared in one check. The question helper builds an
// in-memory question under a number the sample content links to signs, and can mark it answered
// wrongly. The table-driven test closes the pager after each case, so every case pushes a fresh
// page over the dashboard.
const QString kAttachment = QString(QChar(platform::ui::Label::kAttachmentCharacter));

// Stands for a pager: records the taps it is told of.
class RecordingPager : public QRVQuestionLearningChildViewControllerDelegate {
public:
    // Each tap is stored as the reporting page plus the option, in arrival order, so tests can
    // check both the sender and the sequence.
    QList<std::pair<QRVQuestionDetailViewController*, Index>> taps;
    void questionDetailViewController(QRVQuestionDetailViewController* page, Index option) override {
        taps.append({page, option});
    }
};

class LearningQuestionPageTest : public LearningScreenTest {
protected:
    void SetUp() override {
        LearningScreenTest::SetUp();
        launch(QRVLicenseType::otoB2);
    }

    // A page made and filled as a pager makes it, pushed over the dashboard.
    QRVQuestionDetailViewController* showPage(const std::shared_ptr<QRVQuestion>& q,
                                              QRVQuestionViewMode mode = QRVQuestionViewMode::learning,
                                              int pageIndex = 2, int total = 25) {
        // EXPECT_TRUE is used instead of ASSERT_TRUE because gtest's ASSERT macros only work in
        // functions returning void, and this one returns a pointer.
        auto page = QKViewController::qk_instantiateFrom<QRVQuestionDetailViewController>(learning);
        EXPECT_TRUE(page);
        if (!page)
            return nullptr;
        page->usingMode = mode;
        page->setQuestion(q);
        page->totalQuestion = total;
        page->setPageIndex(pageIndex);
        page->setDelegate(&pager);
        // The raw pointer is taken before the move, because the navigation controller owns the
        // page once it is pushed.
        QRVQuestionDetailViewController* shown = page.get();
        navigation->pushViewController(std::move(page), false);
        // Letting queued events run finishes the push and layout, so the table has its rows and
        // geometry before tests read them.
        QCoreApplication::processEvents();
        return shown;
    }

    // The rows as text: question, explanation, title, and sign:<code> for each sign.
    static QStringList rows(const QRVQuestionDetailViewController* page) {
        QStringList found;
        for (const std::any& value : page->tableViewData) {
            // The pointer form of std::any_cast returns null on a type mismatch instead of
            // throwing, which lets a non-Row entry show as "?" in the comparison.
            const Row* row = std::any_cast<Row>(&value);
            if (!row)
                found << "?";
            else if (row->is<Row::question>())
                found << "question";
            else if (row->is<Row::questionExplanation>())
                found << "explanation";
            else if (row->is<Row::signReferenceTitle>())
                found << "title";
            else if (const auto* sign = row->as<Row::signReference>())
                found << "sign:" + sign->value->signID.value_or("");
        }
        return found;
    }

    RecordingPager pager;
};

// An in-memory question under a stored number, so that the sample's sign links apply to it.
std::shared_ptr<QRVQuestion> question(qint64 id, qint64 topic, bool done, const QString& explain) {
    // The question has three options and no fourth.
    auto q = LearningTestContent::question(id, QStringLiteral("Biển nào báo hiệu nguy hiểm phía trước?"),
                                           QStringLiteral("Biển 1."), QStringLiteral("Biển 2."),
                                           QStringLiteral("Biển 3."), std::nullopt, 2);
    q->questionType = topic;
    q->answerExplain = explain;
    // An answered question gets option_1 picked, the done state and a failed result; the cases
    // expect explanation and sign rows only when this is set.
    if (done) {
        q->currentSelectedOption = {Index::option_1};
        q->userInteractionState = QRVQuestion::UserInteractionState::done;
        q->resultState = QRVQuestion::ResultState::fail;
    }
    return q;
}

TEST_F(LearningQuestionPageTest, RowsFollowTheQuestionStateAndTopic) {
    const QString explain = QStringLiteral("Giải thích mẫu.");
    // These are the sample's sign links for question 305, listed in reference order.
    const QStringList signsOf305 = {"sign:W.201a", "sign:P.102", "sign:R.303"};
    // Each case gives a question number, topic, answered flag and explanation text, the expected
    // row kinds, and a label for SCOPED_TRACE.
    const struct {
        qint64 id;
        qint64 topic;
        bool done;
        QString explain;
        QStringList rows;
        const char* what;
    } cases[] = {
        {305, QRVQuestionType::bienBao, false, explain, {"question"}, "not done: the question alone"},
        {305, QRVQuestionType::bienBao, true, explain,
         QStringList{"question", "explanation", "title"} + signsOf305,
         "a sign question lists its signs in reference order"},
        {490,
         QRVQuestionType::saHinh,
         true,
         explain,
         {"question", "explanation", "title", "sign:"},
         "diagram"},
        {488, QRVQuestionType::saHinh, true, explain, {"question", "explanation"}, "a diagram without signs"},
        {305,
         QRVQuestionType::khaiNiemQuyTac,
         true,
         explain,
         {"question", "explanation"},
         "other topics: no signs"},
        {12,
         QRVQuestionType::khaiNiemQuyTac,
         true,
         QStringLiteral("   "),
         {"question"},
         "spaces only: no card"},
        {12, QRVQuestionType::khaiNiemQuyTac, true, QString(), {"question"}, "no explanation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto q = question(c.id, c.topic, c.done, c.explain);
        QRVQuestionDetailViewController* page = showPage(q);
        ASSERT_TRUE(page);
        QStringList shown = rows(page);
        // The diagram's sign codes come from the sample; only their presence matters here.
        if (c.id == 490) {
            ASSERT_GE(shown.size(), 4);
            // From the fourth row on, each sign code is reduced to "sign:", and then only four
            // rows are kept; for example question, explanation, title, sign:A, sign:B becomes
            // question, explanation, title, sign:.
            for (int i = 3; i < shown.size(); ++i)
                shown[i] = shown[i].startsWith("sign:") ? "sign:" : shown[i];
            shown = shown.mid(0, 4);
        }
        EXPECT_EQ(shown, c.rows);
        platform::ui::TableView* table = page->tableView();
        ASSERT_EQ(table->numberOfRows(0), int(page->tableViewData.size()));
        // The first row's height must match the question cell's own cellHeight for this question,
        // within one point.
        EXPECT_NEAR(table->rectForRow({0, 0}).height(), QRVQuestionTableViewCell::cellHeight(std::any(q)), 1);
        for (int i = 1; i < int(page->tableViewData.size()); ++i) {
            const QString kind = rows(page).at(i);
            // An explanation row takes its cell's computed height, a title row 31 points and a
            // sign row 80 points.
            const qreal expected = kind == "explanation"
                                       ? QRVQuestionExplanationTableViewCell::cellHeight(std::any(q))
                                       : (kind == "title" ? 31 : 80);
            EXPECT_NEAR(table->rectForRow({0, i}).height(), expected, 1) << kind.toStdString();
        }
        EXPECT_EQ(table->contentInset().bottom(), 11);
        // Popping to the root and flushing deletes removes this case's page before the next case
        // pushes its own.
        closePager();
    }
}

TEST_F(LearningQuestionPageTest, ThePageFillsItsCellsAndPassesOptionTapsOnUnchanged) {
    const auto q = question(12, QRVQuestionType::khaiNiemQuyTac, false, "Giải thích.");
    // The page index is zero-based in the label: index 2 of 25 shows as "Câu 3/25".
    QRVQuestionDetailViewController* page = showPage(q, QRVQuestionViewMode::exam, 2, 25);
    ASSERT_TRUE(page);
    QRVQuestionTableViewCell* cell = questionCell(page);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->usingMode, QRVQuestionViewMode::exam);
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, "Câu 3/25");
    EXPECT_EQ(cell->question(), q);

    // Both taps reach the delegate with the same page pointer and the tapped options, in order.
    tapOption(page, 2);
    tapOption(page, 3);
    ASSERT_EQ(pager.taps.size(), 2);
    EXPECT_EQ(pager.taps[0], std::make_pair(page, Index::option_2));
    EXPECT_EQ(pager.taps[1], std::make_pair(page, Index::option_3));
    // Nobody judged: the pick is the cell's alone.
    EXPECT_EQ(q->userInteractionState, QRVQuestion::UserInteractionState::doing);
    EXPECT_EQ(q->currentSelectedOption, QList<Index>{Index::option_3});

    // A delegate that has gone leaves the taps in the cell.
    page->setDelegate(nullptr);
    // Once the delegate is cleared, a tap still changes the cell's pick to option_1, but the
    // recorded tap count stays at 2.
    tapOption(page, 1);
    EXPECT_EQ(pager.taps.size(), 2);
    EXPECT_EQ(q->currentSelectedOption, QList<Index>{Index::option_1});
}

TEST_F(LearningQuestionPageTest, ASignRowOpensTheSignAndOtherRowsDoNothing) {
    const auto q = question(305, QRVQuestionType::bienBao, true, "Giải thích.");
    QRVQuestionDetailViewController* page = showPage(q);
    ASSERT_TRUE(page);
    // Six rows: question, explanation, title and the three signs of 305, so row 4 holds the second
    // sign, P.102.
    ASSERT_EQ(page->tableViewData.size(), 6u);
    // Tapping the question, explanation or title row leaves the page on top of the navigation
    // stack.
    for (int row : {0, 1, 2}) {
        tap(cellAt(page->tableView(), row));
        QCoreApplication::processEvents();
        EXPECT_EQ(navigation->topViewController(), page) << "row " << row;
    }
    tap(cellAt(page->tableView(), 4));
    auto* detail = qobject_cast<QRVSignDetailViewController*>(navigation->topViewController());
    ASSERT_TRUE(detail);
    ASSERT_TRUE(detail->sign);
    EXPECT_EQ(detail->sign->signID, "P.102");
    EXPECT_TRUE(detail->hidesBottomBarWhenPushed());
    ASSERT_TRUE(detail->presentingConfiguration());
    // The sign detail is opened as embedded in navigation, with this page recorded as its source.
    EXPECT_EQ(detail->presentingConfiguration()->presentingSource(),
              QKCommonPresentingSource::navigationEmbedded);
    EXPECT_EQ(detail->presentingConfiguration()->fromVC(), page);
}

TEST_F(LearningQuestionPageTest, APageWithoutAQuestionIsEmpty) {
    // A page given no question builds no rows, so its table is empty.
    QRVQuestionDetailViewController* page = showPage(nullptr);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->tableViewData.empty());
    EXPECT_EQ(page->tableView()->numberOfRows(0), 0);
}

} // namespace
