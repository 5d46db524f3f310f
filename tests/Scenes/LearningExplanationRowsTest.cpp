// The rows under a done question: the verdict and explanation card, the sign heading and the sign rows.
#include "Common/QRVColor.h"
#include "Data/QRVQuestion.h"
#include "Data/QRVSign.h"
#include "LearningTestContent.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionExplanationTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVQuestionSignReferenceTitleTableViewCell.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

using Result = QRVQuestion::ResultState;
using Index = QRVQuestionOptionIndex;

namespace {

// The result, the picks and the explanation are set directly on a sample question with three
// options, and it is marked done without going through answering. The checks below expect option 3
// as the right answer.
std::shared_ptr<QRVQuestion> judged(Result result, QList<Index> picked, const QString& explain) {
    auto q = LearningTestContent::question(12, QStringLiteral("Câu hỏi mẫu?"), QStringLiteral("Một."),
                                           QStringLiteral("Hai."), QStringLiteral("Ba."), std::nullopt, 3);
    q->userInteractionState = QRVQuestion::UserInteractionState::done;
    q->resultState = result;
    q->currentSelectedOption = std::move(picked);
    q->answerExplain = explain;
    return q;
}

// The card at the height the page gives the row.
std::unique_ptr<QRVQuestionExplanationTableViewCell> showCard(const std::shared_ptr<QRVQuestion>& q) {
    // The row is as wide as the screen and as tall as cellHeight reports, rounded up. This sizes
    // the card the way the page does, so the layout checks measure what a learner sees.
    auto cell = std::make_unique<QRVQuestionExplanationTableViewCell>();
    cell->resize(int(QKDeviceExtensions::screenSize().width()),
                 int(std::ceil(QRVQuestionExplanationTableViewCell::cellHeight(std::any(q)))));
    // The question is set before reloadCellContent, which reads it to fill the labels.
    cell->setQuestion(q);
    cell->reloadCellContent();
    cell->show();
    return cell;
}

// A fail result and missingCorrectOptions share the red cross and the wording. A fail with no pick
// drops the sentence naming the chosen option. A correct answer gets the green check, and
// userNotPick gets its own yellow image and text.
TEST(LearningExplanationRow, VerdictLineImageAndTint) {
    const struct {
        Result result;
        QList<Index> picked;
        QString text;
        const char* image;
        const platform::ui::Color& tint;
    } cases[] = {
        {Result::fail,
         {Index::option_2},
         "SAI. Bạn đã chọn đáp án số 2.",
         "icon_option_rect_cross",
         QRVColor::appRed()},
        {Result::missingCorrectOptions,
         {Index::option_1},
         "SAI. Bạn đã chọn đáp án số 1.",
         "icon_option_rect_cross",
         QRVColor::appRed()},
        {Result::fail, {}, "SAI", "icon_option_rect_cross", QRVColor::appRed()},
        {Result::correct, {Index::option_3}, "ĐÚNG", "icon_option_rect_check", QRVColor::appGreen()},
        {Result::userNotPick, {}, "CHƯA CHỌN ĐÁP ÁN", "icon_option_rect_not_pick", QRVColor::appYellow()},
    };
    for (const auto& c : cases) {
        const auto cell = showCard(judged(c.result, c.picked, QStringLiteral("Vì biển báo cấm.")));
        EXPECT_EQ(cell->lblResult->text(), c.text);
        EXPECT_EQ(cell->imgStatus->imageName(), c.image) << c.text.toStdString();
        EXPECT_EQ(*cell->imgStatus->tintColor(), c.tint) << c.text.toStdString();
        // The right-answer line does not depend on the result: every case shows option 3.
        EXPECT_EQ(cell->lblAnswerInfo->text(), "Đáp án đúng: số 3. Giải thích đáp án:");
        EXPECT_EQ(cell->lblExplanation->attributedText()->text, "Vì biển báo cấm.");
    }
}

TEST(LearningExplanationRow, HeightIsTheExplanationPlusTheFixedPart) {
    const auto empty = judged(Result::correct, {Index::option_3}, QStringLiteral("   "));
    // An explanation of spaces counts as empty, so the height is just the fixed part, 97.5.
    EXPECT_DOUBLE_EQ(QRVQuestionExplanationTableViewCell::cellHeight(std::any(empty)), 97.5);
    const auto emptyCard = showCard(empty);
    EXPECT_FALSE(emptyCard->lblExplanation->attributedText()) << "an explanation of spaces shows nothing";

    const auto shortOne = judged(Result::correct, {Index::option_3}, QStringLiteral("Một dòng."));
    const auto longOne =
        judged(Result::correct, {Index::option_3},
               QString(QStringLiteral("Người lái xe phải giảm tốc độ và nhường đường. ")).repeated(8));
    const qreal shortHeight = QRVQuestionExplanationTableViewCell::cellHeight(std::any(shortOne));
    const qreal longHeight = QRVQuestionExplanationTableViewCell::cellHeight(std::any(longOne));
    // One line of text adds more than 10 to the fixed part. The sentence repeated eight times
    // wraps onto enough lines to add more than 60 over the one-line height.
    EXPECT_GT(shortHeight, 97.5 + 10);
    EXPECT_GT(longHeight, shortHeight + 60);

    // Every line of the long text fits on the card, and the card inside the row.
    const auto card = showCard(longOne);
    const auto* label = card->lblExplanation;
    // The label is the row width less 54, which is the card's and the label's horizontal insets
    // together. Its wrapping, and so the height, depends on this width.
    EXPECT_EQ(label->width(), int(QKDeviceExtensions::screenSize().width()) - 54);
    // The label is at least as tall as its text needs at that width, so no line is cut off.
    EXPECT_GE(label->height(), label->sizeThatFits(label->width()).height());
    EXPECT_LE(label->geometry().bottom(), card->viewBackground->height());
    // The card ends inside the row, leaving the 10-point gap at the bottom. The extra 1 is slack,
    // because QRect::bottom() is one less than y plus height.
    EXPECT_LE(card->viewBackground->geometry().bottom(), card->height() - 10 + 1);

    // A std::any that holds no question gives height 0 instead of failing.
    EXPECT_EQ(QRVQuestionExplanationTableViewCell::cellHeight(std::any(42)), 0);
}

TEST(LearningExplanationRow, SignRowsShowTheSignAndHaveFixedHeights) {
    TestHome home;
    LearningTestContent content;
    // Both signs are read from the stored sample content. The ASSERT stops the test before a null
    // sign is dereferenced.
    const auto withPicture = LearningTestContent::storedSign(LearningTestContent::kSignWithPicture);
    const auto withoutPicture = LearningTestContent::storedSign(LearningTestContent::kSignWithoutPicture);
    ASSERT_TRUE(withPicture && withoutPicture);

    QRVQuestionSignReferenceTableViewCell cell;
    cell.setSign(withPicture);
    cell.reloadCellContent();
    EXPECT_FALSE(cell.imgImage->image().isNull());
    EXPECT_EQ(cell.lblSignID->text(), "P.101");
    EXPECT_EQ(cell.lblTitle->text(), "Đường cấm");

    // The same cell is reused. The null image checked next shows that a reload with a picture-less
    // sign clears the earlier picture rather than keeping it.
    cell.setSign(withoutPicture);
    cell.reloadCellContent();
    EXPECT_TRUE(cell.imgImage->image().isNull());
    EXPECT_EQ(cell.lblSignID->text(), "P.102");

    // An empty std::any is enough: both sign row heights are constants that ignore their argument.
    const std::any anything;
    EXPECT_EQ(QRVQuestionSignReferenceTableViewCell::cellHeight(anything), 80);
    EXPECT_EQ(QRVQuestionSignReferenceTitleTableViewCell::cellHeight(anything), 31);
}

// After the test's only shared_ptr is reset, question() is empty. The cell therefore does not keep
// the question alive, and a reload with nothing to read leaves the labels as they were drawn.
TEST(LearningExplanationRow, AModelThatIsGoneLeavesTheRowAsItWas) {
    auto q = judged(Result::correct, {Index::option_3}, QStringLiteral("Giải thích."));
    const auto cell = showCard(q);
    q.reset();
    cell->reloadCellContent();
    EXPECT_EQ(cell->lblResult->text(), "ĐÚNG");
    EXPECT_FALSE(cell->question());
}

} // namespace
