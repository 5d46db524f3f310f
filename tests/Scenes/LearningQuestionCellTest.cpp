// The question cell and its option views: the selection rule, the option looks for the question's state, the
// number line, the layout of the options a question has, the picture, the bookmark, and the height formula.
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "LearningTestContent.h"
#include "Platform/UI/Haptics.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/LearningScreen/Cells/QRVBookmarkButton.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionNumberLine.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionBackgroundView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionContentLabel.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionIconImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionOptionView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionTableViewCellDelegate.h"
#include "support/TestHome.h"

#include <QTest>

#include <gtest/gtest.h>

using Index = QRVQuestionOptionIndex;
using State = QRVQuestionOptionViewState;
using Mode = QRVQuestionViewMode;
using platform::ui::Haptics;

namespace {

// The attachment character that Label defines. Expected number-line texts carry it exactly where
// the line holds a mark image, so comparing text checks where each image slot sits.
const QString kAttachment = QString(QChar(platform::ui::Label::kAttachmentCharacter));

// What the page does with a tap: records it and, when it judges, closes the question and redraws the cell
// as the learning pager does.
class RecordingPage : public QRVQuestionTableViewCellDelegate {
public:
    // When false, the page only records taps and the question stays open. Exam-mode tests rely on
    // this to watch the selection without it being judged.
    bool judges = false;
    QList<Index> taps;
    // Every tap the cell reports lands here. When judging, finishAnswering(false) puts the
    // question in done, then reloadCellContent redraws the options so the verdict looks are shown
    // right after the tap.
    void questionTableViewCell(QRVQuestionTableViewCell* cell, Index option) override {
        taps.append(option);
        if (judges) {
            cell->question()->finishAnswering(false);
            cell->reloadCellContent();
        }
    }
};

// Numbers past the 600-question bank, so that no licence counts them as critical.
std::shared_ptr<QRVQuestion> fourOptions(qint64 id = 1007, qint64 answer = 1) {
    // The last argument is the number of the right option. With the default of 1, option 1 is the
    // one that turns positive in the done cases below.
    return LearningTestContent::question(id, QStringLiteral("Người lái xe phải làm gì khi gặp biển này?"),
                                         QStringLiteral("Dừng lại."), QStringLiteral("Đi chậm."),
                                         QStringLiteral("Nhường đường."), QStringLiteral("Bấm còi."), answer);
}

// Each test starts with the otoB2 licence being learned, haptics enabled and the haptic record
// empty.
class QuestionCell : public ::testing::Test {
protected:
    void SetUp() override {
        LearningTestContent::setLicenseIsLearning(QRVLicenseType::otoB2);
        QRVConfigurationManager::setIsHapticFeedbackDisabled(false);
        Haptics::clearRecorded();
    }
    // curQuestionBank lives on the shared configuration and some tests clear it or switch it to
    // bank450. Restoring bank600 here keeps that change out of the next test.
    void TearDown() override { QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank600; }

    // A cell shown on its own at the row height the table would give it.
    std::unique_ptr<QRVQuestionTableViewCell>
    show(const std::shared_ptr<QRVQuestion>& q, Mode mode = Mode::learning, int index = 2, int total = 25) {
        // Delegate, total, index and mode are all set before setQuestion and the reload. The
        // reloaded number line then shows index 2 of 25 as "Câu 3/25".
        auto cell = std::make_unique<QRVQuestionTableViewCell>();
        cell->setDelegate(&page);
        cell->totalQuestion = total;
        cell->questionIndex = index;
        cell->usingMode = mode;
        cell->setQuestion(q);
        cell->reloadCellContent();
        // The row height comes from cellHeight for the same question, so every layout check in a
        // shown cell also tests that formula. ceil turns the fractional height into a whole-pixel
        // row that is never shorter than the formula.
        cell->resize(int(screenWidth()), int(std::ceil(QRVQuestionTableViewCell::cellHeight(std::any(q)))));
        cell->show();
        // Waits until the window is exposed, so the geometry and visibility checks read laid-out
        // widgets.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(cell.get()));
        return cell;
    }
    // Clicks btnCover, the button covering the whole option view, so the tap takes the same route
    // a finger would. The option number is 1-based, matching Index.
    static void tap(QRVQuestionTableViewCell* cell, int option) {
        QTest::mouseClick(cell->optionView(Index(option))->btnCover, Qt::LeftButton);
    }
    static qreal screenWidth() { return QKDeviceExtensions::screenSize().width(); }

    TestHome home;
    LearningTestContent content;
    RecordingPage page;
};

// Turns plain option numbers into Index values so expected selections read as numbers.
QList<Index> picks(std::initializer_list<int> raw) {
    QList<Index> list;
    for (int r : raw)
        list.append(Index(r));
    return list;
}

// The cell is shown in exam mode with a page that never judges, so the question stays in doing and
// only the pick rule is tested.
TEST_F(QuestionCell, TapsPickReplaceAndRemoveWithAHapticOnlyOnAPick) {
    const struct {
        std::vector<int> taps;
        bool hapticsOff;
        bool noBank;
        QList<Index> selected;
        int haptics;
        QList<Index> reported;
        const char* what;
    } cases[] = {
        {{2}, false, false, picks({2}), 1, picks({2}), "a pick"},
        {{2, 3}, false, false, picks({3}), 2, picks({2, 3}), "another option replaces the pick"},
        {{2, 3, 3}, false, false, {}, 2, picks({2, 3, 3}), "the pick tapped again is removed, no haptic"},
        {{1, 2}, true, false, picks({2}), 0, picks({1, 2}), "haptics off in the settings"},
        {{4}, false, true, {}, 0, {}, "no question bank: the tap does nothing at all"},
    };
    // Worked case: taps {2, 3, 3} leave no pick. The third tap hits the current pick and removes
    // it, yet the page hears all three taps and only two haptics fire, one per pick.
    for (const auto& c : cases) {
        // The haptic record and the page's tap list outlive each case, so both are cleared before
        // the next case starts.
        Haptics::clearRecorded();
        page.taps.clear();
        QRVConfigurationManager::setIsHapticFeedbackDisabled(c.hapticsOff);
        // With no bank the case expects no pick, no haptic and no report at all. The tap is
        // dropped before it reaches the delegate.
        QRVConfigurationManager::shared().curQuestionBank =
            c.noBank ? std::nullopt : std::optional<QRVQuestionBank>(QRVQuestionBank::bank600);
        const auto q = fourOptions();
        const auto cell = show(q, Mode::exam);
        for (int option : c.taps)
            tap(cell.get(), option);
        EXPECT_EQ(q->currentSelectedOption, c.selected) << c.what;
        EXPECT_EQ(Haptics::recordedImpacts().size(), c.haptics) << c.what;
        // The count is checked above, and here each recorded impact must be Light.
        for (Haptics::Impact impact : Haptics::recordedImpacts())
            EXPECT_EQ(impact, Haptics::Impact::Light) << c.what;
        EXPECT_EQ(page.taps, c.reported) << c.what;
        EXPECT_EQ(q->userInteractionState, QRVQuestion::UserInteractionState::doing) << c.what;
    }
}

// Learning mode with a judging page: one wrong pick must close the question as failed at once.
TEST_F(QuestionCell, InLearningAWrongPickIsJudgedAtOnceAndLaterTapsDoNothing) {
    page.judges = true;
    // Option 3 is right, so tapping option 2 is the wrong pick.
    const auto q = fourOptions(1007, /*answer*/ 3);
    const auto cell = show(q);
    tap(cell.get(), 2);

    EXPECT_EQ(q->userInteractionState, QRVQuestion::UserInteractionState::done);
    EXPECT_EQ(q->resultState, QRVQuestion::ResultState::fail);
    // After judging, the wrong pick shows negative and the right option positive, while the
    // untouched options stay normal.
    const State expected[] = {State::normal, State::negative, State::positive, State::normal};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cell->optionView(Index(i + 1))->state(), expected[i]) << "option " << i + 1;
    EXPECT_EQ(cell->viewOption_3->imgIcon->imageName(), "icon_option_rect_check");
    EXPECT_EQ(cell->viewOption_2->imgIcon->imageName(), "icon_option_rect_cross");
    // The judged answer is in the learner's history, and the number line says so.
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, "Câu 3/25 | đã học " + kAttachment);

    // Taps on a done question change nothing. The pick stays {2}, the page hears no more taps, and
    // the only haptic is the one from the first pick.
    tap(cell.get(), 3);
    tap(cell.get(), 2);
    EXPECT_EQ(q->currentSelectedOption, picks({2}));
    EXPECT_EQ(page.taps, picks({2})) << "a done question reports no further taps";
    EXPECT_EQ(Haptics::recordedImpacts().size(), 1);
}

// State is written straight onto the question and followed by a plain reload. Each case therefore
// tests only how reloadCellContent maps a state to looks.
TEST_F(QuestionCell, OptionsAndLinesFollowTheQuestionState) {
    const struct {
        bool picture;
        QList<Index> picked;
        bool done;
        std::array<State, 4> states;
        bool line0Hidden, line1Hidden;
        const char* what;
    } cases[] = {
        {false,
         {},
         false,
         {State::normal, State::normal, State::normal, State::normal},
         false,
         false,
         "nothing picked"},
        {false,
         picks({1}),
         false,
         {State::highlighted, State::normal, State::normal, State::normal},
         true,
         false,
         "option 1 picked hides the line above it"},
        {false,
         picks({4}),
         false,
         {State::normal, State::normal, State::normal, State::highlighted},
         false,
         true,
         "the last option picked hides the line below"},
        {true,
         {},
         false,
         {State::normal, State::normal, State::normal, State::normal},
         true,
         false,
         "a picture always hides the line above the options"},
        {false,
         picks({1}),
         true,
         {State::positive, State::normal, State::normal, State::normal},
         true,
         true,
         "done and right"},
        {false,
         picks({4}),
         true,
         {State::positive, State::normal, State::normal, State::negative},
         false,
         true,
         "done and wrong"},
        {false,
         {},
         true,
         {State::positive, State::normal, State::normal, State::normal},
         false,
         true,
         "done without a pick (an exam closed unanswered)"},
    };
    // Across these cases, viewLine_0 is hidden when option 1 is picked or there is a picture.
    // viewLine_1 is hidden when option 4 is picked or the question is done.
    for (const auto& c : cases) {
        const auto q = fourOptions();
        // The right answer is option 1, so option 1 turns positive in every done case, picked or
        // not. A wrong pick of 4 turns negative.
        q->isHaveImage = c.picture;
        q->currentSelectedOption = c.picked;
        if (c.done)
            q->userInteractionState = QRVQuestion::UserInteractionState::done;
        // A bare cell that is never shown: the option looks come from the reload itself, with no
        // window or layout.
        QRVQuestionTableViewCell cell;
        cell.setQuestion(q);
        cell.reloadCellContent();
        for (int i = 0; i < 4; ++i) {
            QRVQuestionOptionView* view = cell.optionView(Index(i + 1));
            EXPECT_EQ(view->state(), c.states[size_t(i)]) << c.what << ", option " << i + 1;
            // Icon names and background colours are compared with the state tables of the icon and
            // background classes. The test therefore pins which state each option gets, not the
            // artwork or the colours.
            EXPECT_EQ(view->imgIcon->imageName(),
                      QRVQuestionOptionIconImageView::stateImageName(c.states[size_t(i)]))
                << c.what;
            EXPECT_EQ(platform::ui::backgroundColor(view->viewBackground),
                      QRVQuestionOptionBackgroundView::color(c.states[size_t(i)]))
                << c.what;
        }
        // viewLine_0 sits above the options and viewLine_1 below them.
        EXPECT_EQ(cell.viewLine_0->isHidden(), c.line0Hidden) << c.what;
        EXPECT_EQ(cell.viewLine_1->isHidden(), c.line1Hidden) << c.what;
    }
}

// One lone option view is stepped through all four states. Each state has its own icon name and
// system tint colour.
TEST_F(QuestionCell, TheFourLooksOfAnOption) {
    const struct {
        State state;
        const char* icon;
        platform::ui::SystemColor tint;
    } cases[] = {
        {State::normal, "icon_option_rect", platform::ui::SystemColor::Label},
        {State::highlighted, "icon_option_rect_dot", platform::ui::SystemColor::SystemBlue},
        {State::positive, "icon_option_rect_check", platform::ui::SystemColor::SystemGreen},
        {State::negative, "icon_option_rect_cross", platform::ui::SystemColor::SystemRed},
    };
    QRVQuestionOptionView view;
    // The content label puts the option number before the text: option_2 reads "2- Đi chậm.".
    view.setQuestionOption(QRVQuestionOption{Index::option_2, QStringLiteral("Đi chậm.")});
    EXPECT_EQ(view.lblContent->attributedText()->text, "2- Đi chậm.");
    for (const auto& c : cases) {
        view.setState(c.state);
        EXPECT_EQ(view.imgIcon->imageName(), c.icon);
        EXPECT_EQ(*view.imgIcon->tintColor(), platform::ui::Color::system(c.tint));
        // The icon must hold a non-null image in every state. The message notes that a drawn image
        // is expected when the named artwork is absent.
        EXPECT_FALSE(view.imgIcon->image().isNull()) << c.icon << ": drawn when the artwork is missing";
        // A lone option view keeps both of its own edge lines hidden in every state.
        EXPECT_TRUE(view.viewLineTop->isHidden() && view.viewLineBot->isHidden());
    }
    // Resolved for the dark style, the positive background is see-through at about 0.3 alpha,
    // within 0.01.
    const QColor positive =
        QRVQuestionOptionBackgroundView::color(State::positive).resolved(platform::ui::InterfaceStyle::Dark);
    EXPECT_NEAR(positive.alphaF(), 0.3, 0.01);
}

// Touches only preview the look. Nothing here may change the question's selection.
TEST_F(QuestionCell, ATouchPreviewsTheTapOnlyWhileTheQuestionIsOpen) {
    const auto q = fourOptions();
    QRVQuestionTableViewCell cell;
    cell.setQuestion(q);
    cell.reloadCellContent();
    QRVQuestionOptionView* view = cell.viewOption_1;
    const auto shown = [view] { return platform::ui::backgroundColor(view->viewBackground); };

    // A call with the first argument true shows the highlighted background. A call with it false,
    // or with the second argument true, goes back to normal.
    view->trackTouch(true, false);
    EXPECT_EQ(shown(), QRVQuestionOptionBackgroundView::color(State::highlighted)) << "finger down";
    view->trackTouch(false, false);
    EXPECT_EQ(shown(), QRVQuestionOptionBackgroundView::color(State::normal)) << "finger left";
    view->trackTouch(true, false);
    view->trackTouch(false, true);
    EXPECT_EQ(shown(), QRVQuestionOptionBackgroundView::color(State::normal)) << "touch cancelled";
    EXPECT_TRUE(q->currentSelectedOption.isEmpty());

    // Once done, updateOptionStates gives option 1, the right answer, the positive look. A new
    // touch then leaves that background instead of previewing the highlight.
    q->userInteractionState = QRVQuestion::UserInteractionState::done;
    cell.updateOptionStates();
    view->trackTouch(true, false);
    EXPECT_EQ(shown(), QRVQuestionOptionBackgroundView::color(State::positive)) << "a done question";
}

// Options that are missing or hold only spaces are hidden. The rest must stack with no gap, fill
// the container's width and keep their own numbers, so a question without option 3 shows 1, 2 and
// 4.
TEST_F(QuestionCell, OnlyTheOptionsAQuestionHasAreStackedWithoutAGap) {
    const struct {
        std::optional<QString> o3, o4;
        std::vector<int> shown;
        const char* what;
    } cases[] = {
        {QStringLiteral("Ba."), QStringLiteral("Bốn."), {1, 2, 3, 4}, "four options"},
        {QStringLiteral("Ba."), QStringLiteral("   "), {1, 2, 3}, "option 4 only spaces"},
        {std::nullopt, QStringLiteral("Bốn."), {1, 2, 4}, "option 3 missing"},
        {std::nullopt, std::nullopt, {1, 2}, "two options"},
    };
    // Only options 3 and 4 vary. Options 1 and 2 are always present.
    for (const auto& c : cases) {
        const auto q = LearningTestContent::question(
            9, QStringLiteral("Câu hỏi mẫu?"), QStringLiteral("Một."), QStringLiteral("Hai."), c.o3, c.o4);
        const auto cell = show(q);
        int y = 0;
        std::vector<int> visible;
        for (int i = 1; i <= 4; ++i) {
            QRVQuestionOptionView* view = cell->optionView(Index(i));
            if (!view->isVisible())
                continue;
            visible.push_back(i);
            // y is the running sum of the visible options' heights, so each option must start
            // where the one before it ends.
            EXPECT_EQ(view->y(), y) << c.what << ": option " << i << " sits under the one before";
            EXPECT_EQ(view->width(), cell->viewOptionsContainer->width()) << c.what;
            EXPECT_EQ(view->questionOption()->index, Index(i)) << c.what;
            y += view->height();
        }
        EXPECT_EQ(visible, c.shown) << c.what;
        // The row the height formula gives holds exactly the options shown.
        EXPECT_NEAR(cell->viewOptionsContainer->geometry().bottom() + 1, cell->height(), 2) << c.what;
    }
}

// pictureHeight is the width less 30, scaled by the image's aspect and capped. For 600 x 300 at
// 375: 345 * 300 / 600 = 172.5. For 200 x 1000: 345 * 1000 / 200 = 1725, capped to 280. A zero
// width or height gives 0.
TEST_F(QuestionCell, HeightFormula) {
    const qreal w = screenWidth();
    const struct {
        qreal imageWidth, imageHeight, screenWidth, expected;
    } pictures[] = {
        {600, 300, 375, 172.5}, {200, 1000, 375, 280}, {600, 300, w, (w - 30) / 2},
        {0, 300, 375, 0},       {600, 0, 375, 0},
    };
    for (const auto& p : pictures)
        EXPECT_DOUBLE_EQ(QRVQuestionTableViewCell::pictureHeight(p.imageWidth, p.imageHeight, p.screenWidth),
                         p.expected)
            << p.imageWidth << " x " << p.imageHeight << " at " << p.screenWidth;

    // baseHeight is the plain four-option row, and each case below checks only the change from it.
    const auto base = fourOptions();
    const qreal baseHeight = QRVQuestionTableViewCell::cellHeight(std::any(base));
    // This is the height option 4's view would take. The spaces case expects the row to lose
    // exactly this much.
    const qreal option4 =
        QRVQuestionOptionView::viewHeight(std::any(QRVQuestionOption{Index::option_4, *base->option4}));
    // Makes sure the spaces case cannot pass by removing an option of zero height.
    EXPECT_GT(option4, 30);
    const struct {
        std::function<void(QRVQuestion&)> change;
        qreal delta;
        const char* what;
    } cases[] = {
        {[](QRVQuestion& q) { q.isHaveImage = true, q.imageWidth = 600, q.imageHeight = 300; }, (w - 30) / 2,
         "a picture"},
        {[](QRVQuestion& q) { q.isHaveImage = true, q.imageWidth = 200, q.imageHeight = 1000; }, 280,
         "a tall picture is capped"},
        {[](QRVQuestion& q) { q.isHaveImage = false, q.imageWidth = 600, q.imageHeight = 300; }, 0,
         "sizes without the picture flag"},
        {[](QRVQuestion& q) { q.isHaveImage = true, q.imageWidth = 0, q.imageHeight = 300; }, 0,
         "a picture with no width"},
        {[](QRVQuestion& q) { q.option4 = QStringLiteral("  "); }, -option4, "option 4 only spaces"},
    };
    // The picture adds its height only when isHaveImage is set and the width is non-zero. Sizes
    // alone add nothing. A 200 x 1000 picture adds the capped 280.
    for (const auto& c : cases) {
        auto q = fourOptions();
        c.change(*q);
        EXPECT_NEAR(QRVQuestionTableViewCell::cellHeight(std::any(q)) - baseHeight, c.delta, 0.001) << c.what;
    }
    // Anything in the std::any other than a non-null question pointer gives a height of 0.
    // viewHeight gives 0 for an empty optional option.
    EXPECT_EQ(QRVQuestionTableViewCell::cellHeight(std::any(QStringLiteral("not a question"))), 0);
    EXPECT_EQ(QRVQuestionTableViewCell::cellHeight(std::any(std::shared_ptr<QRVQuestion>())), 0);
    EXPECT_EQ(QRVQuestionOptionView::viewHeight(std::any(std::optional<QRVQuestionOption>())), 0);

    // A long text grows the row by its extra lines; the row still holds every line of it.
    auto longer = fourOptions();
    // Six copies of the sentence force the content to wrap over several lines.
    longer->content =
        QString(QStringLiteral("Khi điều khiển xe chạy trên đường, người lái xe phải làm gì? ")).repeated(6);
    const qreal longHeight = QRVQuestionTableViewCell::cellHeight(std::any(longer));
    // The formula must grow the row by more than 60 over base. In the shown cell, the content and
    // every option label must be at least as tall as sizeThatFits at their width, so no line is
    // cut off.
    EXPECT_GT(longHeight, baseHeight + 60);
    const auto cell = show(longer);
    EXPECT_GE(cell->lblQuestionContent->height(),
              cell->lblQuestionContent->sizeThatFits(cell->lblQuestionContent->width()).height());
    for (int i = 1; i <= 4; ++i) {
        const auto* label = cell->optionView(Index(i))->lblContent;
        EXPECT_GE(label->height(), label->sizeThatFits(label->width()).height()) << "option " << i;
    }
}

// Both questions come from the stored test content. One holds picture bytes, and the other holds
// bytes that do not decode as an image.
TEST_F(QuestionCell, APictureShowsAtItsHeightAndABrokenOneCollapses) {
    const auto picture = LearningTestContent::storedQuestion(LearningTestContent::kPictureQuestion);
    const auto broken = LearningTestContent::storedQuestion(LearningTestContent::kBrokenPictureQuestion);
    ASSERT_TRUE(picture && broken);
    const auto cell = show(picture);
    // The height constraint equals pictureHeight at the screen width. The image widget is the ceil
    // of it, because widgets only take whole pixels.
    EXPECT_DOUBLE_EQ(cell->constraintImageHeight->constant(), (screenWidth() - 30) / 2);
    EXPECT_FALSE(cell->imgImage->image().isNull());
    EXPECT_EQ(cell->imgImage->height(), int(std::ceil((screenWidth() - 30) / 2)));
    EXPECT_TRUE(cell->viewLine_0->isHidden());

    // Reused for a question whose bytes are no picture: the area collapses, the old image stays unseen.
    cell->setQuestion(broken);
    cell->reloadCellContent();
    EXPECT_EQ(cell->constraintImageHeight->constant(), 0);
    EXPECT_EQ(cell->imgImage->height(), 0);
}

// The critical id is the first in otoB2's special list. It is a real member of that list, so the
// critical mark shows when the bank and licence allow it.
TEST_F(QuestionCell, NumberLineMarks) {
    const qint64 critical = QRVLicenseType(QRVLicenseType::otoB2).specialQuestionIDs().front();
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    const auto wrongOnce = fourOptions(1101);
    // Going by the marks the cases expect, a true flag records a wrong answer. wrongOnce gets the
    // fail mark. rightAfterWrong gets the correct mark after a later false answer with option 1.
    db.recordAnswer(QRVLicenseType::otoB2, wrongOnce.get(), true, QList<qint64>{2});
    const auto rightAfterWrong = fourOptions(1102);
    db.recordAnswer(QRVLicenseType::otoB2, rightAfterWrong.get(), true, QList<qint64>{2});
    db.recordAnswer(QRVLicenseType::otoB2, rightAfterWrong.get(), false, QList<qint64>{1});
    const auto neverAnswered = fourOptions(1103);
    const auto criticalQuestion = fourOptions(critical);
    const auto withVerdict = [](QRVQuestion::ResultState state) {
        auto q = fourOptions(1104);
        q->resultState = state;
        return q;
    };

    // Every case puts the question at index 2 of 25. Learning adds the history mark after "đã
    // học", examReview adds the verdict mark after "kết quả", and plain exam adds neither. The
    // critical mark comes before the number, and MarkSize picks the icon variant.
    const struct {
        std::shared_ptr<QRVQuestion> question;
        Mode mode;
        QRVQuestionNumberLine::MarkSize size;
        QString text;
        QStringList images;
    } cases[] = {
        {neverAnswered, Mode::learning, QRVQuestionNumberLine::MarkSize::verySmall, "Câu 3/25", {}},
        {wrongOnce,
         Mode::learning,
         QRVQuestionNumberLine::MarkSize::verySmall,
         "Câu 3/25 | đã học " + kAttachment,
         {"icon_fail_verySmall"}},
        {rightAfterWrong,
         Mode::learning,
         QRVQuestionNumberLine::MarkSize::small,
         "Câu 3/25 | đã học " + kAttachment,
         {"icon_correct_small"}},
        {wrongOnce, Mode::exam, QRVQuestionNumberLine::MarkSize::verySmall, "Câu 3/25", {}},
        {withVerdict(QRVQuestion::ResultState::userNotPick),
         Mode::examReview,
         QRVQuestionNumberLine::MarkSize::verySmall,
         "Câu 3/25 | kết quả " + kAttachment,
         {"icon_warning_verySmall"}},
        {withVerdict(QRVQuestion::ResultState::correct),
         Mode::examReview,
         QRVQuestionNumberLine::MarkSize::small,
         "Câu 3/25 | kết quả " + kAttachment,
         {"icon_correct_small"}},
        {withVerdict(QRVQuestion::ResultState::fail),
         Mode::examReview,
         QRVQuestionNumberLine::MarkSize::verySmall,
         "Câu 3/25 | kết quả " + kAttachment,
         {"icon_fail_verySmall"}},
        {withVerdict(QRVQuestion::ResultState::missingCorrectOptions),
         Mode::examReview,
         QRVQuestionNumberLine::MarkSize::small,
         "Câu 3/25 | kết quả " + kAttachment,
         {"icon_fail_small"}},
        {criticalQuestion,
         Mode::exam,
         QRVQuestionNumberLine::MarkSize::verySmall,
         kAttachment + " Câu 3/25",
         {"icon_cat_SpecialQuestion_VerySmall"}},
        {criticalQuestion,
         Mode::exam,
         QRVQuestionNumberLine::MarkSize::small,
         kAttachment + " Câu 3/25",
         {"icon_cat_SpecialQuestion_Medium"}},
    };
    // make builds the line without any cell, so text and image names can be compared straight
    // away.
    for (const auto& c : cases) {
        const auto line = QRVQuestionNumberLine::make(*c.question, 2, 25, c.mode, c.size);
        EXPECT_EQ(line.text, c.text) << c.text.toStdString();
        EXPECT_EQ(line.imageNames, c.images) << c.text.toStdString();
    }

    // The cell shows its line with the images in place.
    const auto cell = show(wrongOnce);
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, "Câu 3/25 | đã học " + kAttachment);
    EXPECT_EQ(cell->lblQuestionIndex->textAttachments().size(), 1);

    // The critical mark needs the 600-question bank and a licence whose critical list holds the question.
    const auto criticalLine = [&] {
        return QRVQuestionNumberLine::make(*criticalQuestion, 0, 1, Mode::exam,
                                           QRVQuestionNumberLine::MarkSize::verySmall)
            .imageNames;
    };
    // With bank450 or with no licence the critical mark is gone. With no licence the learning line
    // of wrongOnce also loses its history mark.
    QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank450;
    EXPECT_TRUE(criticalLine().isEmpty()) << "450 bank";
    QRVConfigurationManager::shared().curQuestionBank = QRVQuestionBank::bank600;
    LearningTestContent::setLicenseIsLearning(std::nullopt);
    EXPECT_TRUE(criticalLine().isEmpty()) << "no licence";
    EXPECT_TRUE(QRVQuestionNumberLine::make(*wrongOnce, 2, 25, Mode::learning,
                                            QRVQuestionNumberLine::MarkSize::verySmall)
                    .imageNames.isEmpty())
        << "no licence, no record to show";
}

// A tap toggles the bookmark stored under the licence being learned. Off is tinted SecondaryLabel
// and on is SystemGreen.
TEST_F(QuestionCell, TheBookmarkButtonTogglesTheLearnersBookmark) {
    const auto q = LearningTestContent::storedQuestion(LearningTestContent::kPlainQuestion);
    ASSERT_TRUE(q);
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    const auto cell = show(q);
    EXPECT_FALSE(cell->btnBookmark->isSelected());
    EXPECT_EQ(cell->btnBookmark->tintColor(),
              platform::ui::Color::system(platform::ui::SystemColor::SecondaryLabel));

    QTest::mouseClick(cell->btnBookmark, Qt::LeftButton);
    EXPECT_TRUE(db.isBookmarked(QRVLicenseType::otoB2, q.get()));
    EXPECT_TRUE(cell->btnBookmark->isSelected());
    EXPECT_EQ(cell->btnBookmark->tintColor(),
              platform::ui::Color::system(platform::ui::SystemColor::SystemGreen));
    // The otoB2 bookmark must not show up under motoA1.
    EXPECT_FALSE(db.isBookmarked(QRVLicenseType::motoA1, q.get())) << "bookmarks are per licence";

    // A fresh cell for the same question shows the stored bookmark.
    const auto again = show(LearningTestContent::storedQuestion(LearningTestContent::kPlainQuestion));
    // The second cell reads the bookmark from storage when shown, not from the first cell.
    EXPECT_TRUE(again->btnBookmark->isSelected());

    // Tapping the first cell again clears the stored bookmark and unselects its button.
    QTest::mouseClick(cell->btnBookmark, Qt::LeftButton);
    EXPECT_FALSE(db.isBookmarked(QRVLicenseType::otoB2, q.get()));
    EXPECT_FALSE(cell->btnBookmark->isSelected());

    // With no licence being learned, a tap leaves the button unselected.
    LearningTestContent::setLicenseIsLearning(std::nullopt);
    QTest::mouseClick(cell->btnBookmark, Qt::LeftButton);
    EXPECT_FALSE(cell->btnBookmark->isSelected()) << "no licence: nothing to bookmark under";
}

// The cell must not keep its question alive. Once the test drops its only pointer, the cell
// reports no question.
TEST_F(QuestionCell, AQuestionThatIsGoneLeavesTheCellAlone) {
    auto q = fourOptions();
    const auto cell = show(q);
    const QString line = cell->lblQuestionIndex->attributedText()->text;
    // reset drops the fixture's own pointer. After that, reload and tap must leave the number line
    // as it was and report nothing to the page.
    q.reset();
    EXPECT_FALSE(cell->question());
    cell->reloadCellContent();
    tap(cell.get(), 1);
    EXPECT_EQ(cell->lblQuestionIndex->attributedText()->text, line);
    EXPECT_TRUE(page.taps.isEmpty());
    // With no question, no option can be selected.
    EXPECT_FALSE(cell->canSelectOption(Index::option_1));
}

} // namespace
