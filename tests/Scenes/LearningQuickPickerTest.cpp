// The question quick picker: the sheet's size, the current question at the top, the marks of each mode, the
// thumbnail, and how a tap on a row or outside the sheet reaches the opener.
#include "Data/QRVDatabaseManager.h"
#include "Data/QRVQuestion.h"
#include "LearningTestContent.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/PopupSheet.h"
#include "Platform/UI/TableView.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerDelegate.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerTableViewCell.h"
#include "Scenes/LearningScreen/QuickPicker/QRVQuestionQuickPickerViewController.h"
#include "support/Screenshots.h"

#include <QFontMetricsF>
#include <QImage>

#include <cmath>

using platform::ui::IndexPath;
using Mode = QRVQuestionViewMode;

namespace {

// Tests the question quick picker sheet against an Opener, which is the window's root and the
// picker's delegate. The picker asks the Opener for questions by index and reports each pick back,
// and the Opener decides whether to close the sheet. open sets the mode, question count and
// current index, presents the picker over the opener and waits until it has appeared; row fetches
// the cell at an index. The tests cover the sheet size, where the list starts, pick reporting,
// taps outside the sheet, the row marks of each mode, thumbnails, and the two-line layout and
// sheet edge in the dark look.
const QString kAttachment = QString(QChar(platform::ui::Label::kAttachmentCharacter));

// A pager as far as the picker sees it: its list, and a pick moves it and closes the picker's pop-up.
class Opener : public platform::ui::ViewController, public QRVQuestionQuickPickerDelegate {
public:
    std::vector<std::shared_ptr<QRVQuestion>> questions;
    // Picked indices are stored in arrival order, so tests can check the sequence of picks.
    QList<int> picked;

    void questionQuickPicker(QRVQuestionQuickPickerViewController* picker, int index) override {
        picked.append(index);
        if (closesOnPick)
            picker->popUpController()->dismiss(false);
    }
    std::shared_ptr<QRVQuestion> questionQuickPicker(int index) override {
        // An index outside the list gives null instead of reading past the vector.
        return index >= 0 && index < int(questions.size()) ? questions[size_t(index)] : nullptr;
    }
    // Tests switch this off to show that the picker itself does not close on a pick.
    bool closesOnPick = true;
};

class QuickPicker : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        content = std::make_unique<LearningTestContent>();
        LearningTestContent::setLicenseIsLearning(QRVLicenseType::otoB2);
        auto root = std::make_unique<Opener>();
        opener = root.get();
        window->setRootViewController(std::move(root));
    }
    void TearDown() override {
        UiTest::TearDown();
        // The sample content is released only after the base TearDown has run.
        content.reset();
    }

    void fill(int count) {
        // Questions are numbered from 2000, their text counts from 1, and each has two options.
        for (int i = 0; i < count; ++i)
            opener->questions.push_back(LearningTestContent::question(
                2000 + i, QStringLiteral("Câu hỏi số %1 của bộ đề mẫu?").arg(i + 1), QStringLiteral("Một."),
                QStringLiteral("Hai."), std::nullopt, std::nullopt));
    }
    QRVQuestionQuickPickerViewController* open(int curIndex, Mode mode = Mode::learning) {
        auto picker = QRVQuestionQuickPickerViewController::qk_newInstance();
        picker->usingMode = mode;
        // The count comes from the opener's list, so the table's row count matches what
        // questionQuickPicker(int) can return.
        picker->questionCount = int(opener->questions.size());
        picker->curIndex = curIndex;
        picker->setDelegate(opener);
        QRVQuestionQuickPickerViewController* shown =
            QRVQuestionQuickPickerViewController::present(std::move(picker), opener);
        // Waiting until the picker has appeared ensures the sheet, the table rows and the scroll
        // position exist before any checks.
        EXPECT_TRUE(waitFor([shown] { return shown->isAppeared(); }));
        return shown;
    }
    QRVQuestionQuickPickerTableViewCell* row(QRVQuestionQuickPickerViewController* picker, int index) {
        return qobject_cast<QRVQuestionQuickPickerTableViewCell*>(
            picker->tableView()->cellForRow({0, index}));
    }

    std::unique_ptr<LearningTestContent> content;
    Opener* opener = nullptr;
};

// The height is the screen height minus 250, but never below 465, and the width is unchanged: 926
// gives 676, 844 gives 594, 715 gives 465, and 667 would give 417, so it becomes 465.
TEST(LearningQuickPickerSize, TheSheetIsAtLeast465PointsHigh) {
    const struct {
        QSizeF screen, sheet;
    } cases[] = {
        {{375, 667}, {375, 465}},
        {{428, 926}, {428, 676}},
        {{390, 844}, {390, 594}},
        {{390, 715}, {390, 465}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QRVQuestionQuickPickerViewController::contentSize(c.screen), c.sheet) << c.screen.height();
}

TEST_F(QuickPicker, OpensOnTheCurrentQuestionAndReportsTheTappedRow) {
    fill(60);
    QRVQuestionQuickPickerViewController* picker = open(40);
    platform::ui::PopupSheet* sheet = picker->popUpController();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->contentSize(),
              QRVQuestionQuickPickerViewController::contentSize(QKDeviceExtensions::screenSize()));
    EXPECT_EQ(opener->presentedViewController(), sheet);

    platform::ui::TableView* table = picker->tableView();
    EXPECT_EQ(table->numberOfRows(0), 60);
    // The current index is scrolled to the top, so row 40 is the first visible row and the offset
    // equals that row's top.
    EXPECT_EQ(table->indexPathsForVisibleRows().first(), (IndexPath{0, 40}));
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->rectForRow({0, 40}).top());
    EXPECT_EQ(table->rectForRow({0, 40}).height(), 72);
    // The label shows the index plus one over the count: index 40 of 60 shows as "Câu 41/60".
    EXPECT_EQ(row(picker, 40)->lblQuestionNum->attributedText()->text, "Câu 41/60");
    EXPECT_EQ(row(picker, 40)->lblQuestionContent->text(), "Câu hỏi số 41 của bộ đề mẫu?");

    // The picker reports and waits: the opener decides when the sheet goes.
    opener->closesOnPick = false;
    // With closing switched off, the pick is reported but the sheet stays presented.
    tap(row(picker, 42));
    EXPECT_EQ(opener->picked, QList<int>{42});
    EXPECT_EQ(opener->presentedViewController(), sheet);
    opener->closesOnPick = true;
    tap(row(picker, 41));
    EXPECT_EQ(opener->picked, (QList<int>{42, 41}));
    // The Opener dismisses the sheet when closing is switched on, and the test waits until nothing
    // is presented.
    EXPECT_TRUE(waitFor([this] { return !opener->presentedViewController(); }));
}

TEST_F(QuickPicker, NearTheEndAndOutsideTheRows) {
    fill(60);
    QRVQuestionQuickPickerViewController* picker = open(59);
    platform::ui::TableView* table = picker->tableView();
    // The last row cannot be scrolled to the top, so the offset stops at the table's maximum.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y()) << "as far as it goes";
    EXPECT_TRUE(table->indexPathsForVisibleRows().contains(IndexPath{0, 59}));
    picker->popUpController()->dismiss(false);
    ASSERT_TRUE(waitFor([this] { return !opener->presentedViewController(); }));

    // Index 60 equals the count, so it names no row and the list stays at the top.
    picker = open(60);
    EXPECT_EQ(picker->tableView()->contentOffset().y(), 0) << "an index outside the rows scrolls nowhere";
}

TEST_F(QuickPicker, ATapOutsideTheSheetClosesItWithoutAPick) {
    fill(5);
    QRVQuestionQuickPickerViewController* picker = open(0);
    EXPECT_EQ(picker->tableView()->contentOffset().y(), 0);
    // The tap lands near the top of the window, outside the sheet.
    tap(QPoint(window->width() / 2, 40));
    EXPECT_TRUE(waitFor([this] { return !opener->presentedViewController(); }));
    EXPECT_TRUE(opener->picked.isEmpty());
}

TEST_F(QuickPicker, RowMarksFollowTheMode) {
    fill(3);
    QRVDatabaseManager& db = QRVDatabaseManager::shared();
    // Questions 0 and 1 get an answer stored for the licence; in learning mode, only those two
    // rows show the learned mark and its attachment.
    db.recordAnswer(QRVLicenseType::otoB2, opener->questions[0].get(), true, QList<qint64>{2});
    db.recordAnswer(QRVLicenseType::otoB2, opener->questions[1].get(), false, QList<qint64>{1});
    // Result states are set per question; in exam mode no row shows a mark, and in review mode
    // every row shows the result mark, including the question that was not picked.
    opener->questions[0]->resultState = QRVQuestion::ResultState::fail;
    opener->questions[1]->resultState = QRVQuestion::ResultState::correct;
    opener->questions[2]->resultState = QRVQuestion::ResultState::userNotPick;

    const struct {
        Mode mode;
        QStringList texts;
    } cases[] = {
        {Mode::learning, {"Câu 1/3 | đã học " + kAttachment, "Câu 2/3 | đã học " + kAttachment, "Câu 3/3"}},
        {Mode::exam, {"Câu 1/3", "Câu 2/3", "Câu 3/3"}},
        {Mode::examReview,
         {"Câu 1/3 | kết quả " + kAttachment, "Câu 2/3 | kết quả " + kAttachment,
          "Câu 3/3 | kết quả " + kAttachment}},
    };
    for (const auto& c : cases) {
        QRVQuestionQuickPickerViewController* picker = open(0, c.mode);
        for (int i = 0; i < 3; ++i) {
            const auto* label = row(picker, i)->lblQuestionNum;
            EXPECT_EQ(label->attributedText()->text, c.texts[i]) << int(c.mode) << " row " << i;
            // The label holds one attachment for each attachment character in the expected text.
            EXPECT_EQ(label->textAttachments().size(), c.texts[i].count(kAttachment));
        }
        picker->popUpController()->dismiss(false);
        ASSERT_TRUE(waitFor([this] { return !opener->presentedViewController(); }));
    }
}

TEST_F(QuickPicker, AThumbnailOnlyForAQuestionWithAPicture) {
    opener->questions = {LearningTestContent::storedQuestion(LearningTestContent::kPlainQuestion),
                         LearningTestContent::storedQuestion(LearningTestContent::kPictureQuestion)};
    ASSERT_TRUE(opener->questions[0] && opener->questions[1]);
    QRVQuestionQuickPickerViewController* picker = open(0);

    QRVQuestionQuickPickerTableViewCell* plain = row(picker, 0);
    EXPECT_TRUE(plain->imgQuestionImage->isHidden());
    // A question with no picture hides the thumbnail and sets its width constraint to 0; a
    // question with a picture shows it at 66 points.
    EXPECT_EQ(plain->constraintImageWidth->constant(), 0);
    QRVQuestionQuickPickerTableViewCell* pictured = row(picker, 1);
    EXPECT_FALSE(pictured->imgQuestionImage->isHidden());
    EXPECT_EQ(pictured->constraintImageWidth->constant(), 66);
    EXPECT_FALSE(pictured->imgQuestionImage->image().isNull());
    // The plain row's text must be wider than the pictured row's text by more than the 66-point
    // thumbnail.
    EXPECT_GT(plain->lblQuestionContent->width(), pictured->lblQuestionContent->width() + 66)
        << "without a picture the text takes the full width";
}

} // namespace

TEST_F(QuickPicker, TwoLineRowsShowTheirDescendersAndTheSheetHasAnEdgeInTheDarkLook) {
    // A long question wraps to two lines; its second line ends in descenders.
    opener->questions.push_back(LearningTestContent::question(
        2100,
        QStringLiteral(
            "Người lái xe phải làm gì khi gặp người đi bộ đang qua đường ở nơi không có vạch kẻ gì?"),
        QStringLiteral("Một."), QStringLiteral("Hai."), std::nullopt, std::nullopt));
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Dark);
    QRVQuestionQuickPickerViewController* picker = open(0);
    QRVQuestionQuickPickerTableViewCell* cell = row(picker, 0);
    ASSERT_TRUE(cell);
    const platform::ui::Label* content = cell->lblQuestionContent;
    const QFontMetricsF metrics(content->font());
    // Two wrapped lines need at least twice the font's line spacing, rounded up.
    EXPECT_GE(content->height(), int(std::ceil(2 * metrics.lineSpacing())));
    // The content label must end inside the cell's content view, and the number label must end
    // above the content label's top.
    EXPECT_LE(content->geometry().bottom(), cell->contentView()->height());
    EXPECT_LE(cell->lblQuestionNum->geometry().bottom(), content->geometry().top());

    // Just above the sheet, the edge stands out from the dimmed page.
    QWidget* panel = window->findChild<QWidget*>("popupPanel");
    ASSERT_TRUE(panel);
    const QImage shot = window->grab().toImage();
    // Logical points are scaled by the device pixel ratio to reach image pixels; at ratio 2, the
    // point (100, 300) is pixel (200, 600).
    const qreal r = shot.devicePixelRatio();
    const QPoint top = panel->mapTo(window.get(), QPoint(panel->width() / 2, 0));
    // One point above the panel's top is the sheet's edge, and twelve points above is the dimmed
    // page; the edge's gray level must be more than 25 above the page's.
    const int edge = qGray(shot.pixel(int(top.x() * r), int((top.y() - 1) * r)));
    const int page = qGray(shot.pixel(int(top.x() * r), int((top.y() - 12) * r)));
    EXPECT_GT(edge - page, 25) << "edge " << edge << ", page " << page;
    saveScreenshot(window.get(), "quick-picker-dark.png");
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Light);
    saveScreenshot(window.get(), "quick-picker-light.png");
    // The style override is cleared so the dark or light look does not carry over.
    window->setOverrideInterfaceStyle(platform::ui::InterfaceStyle::Unspecified);
}
