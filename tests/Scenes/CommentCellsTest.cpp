// The comment screen's cells: their height rules and what they show.
#include "CommunityTestSupport.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVDataProviderManager.h"
#include "Platform/Cloud/FileStore.h"
#include "Managers/QRVUser.h"
#include "Platform/UI/Label.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKFontExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "QKKit/Extensions/QKLayoutConstraint.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"
#include "Scenes/QuestionComment/QRVQuestionCommentCommetSectionHeaderTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentEmptyLabelTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentHeaderQuestionTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentItemTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentLoadFailedTableViewCell.h"
#include "Scenes/QuestionComment/QRVQuestionCommentsShortcutTableViewCell.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace {

using Header = QRVQuestionCommentHeaderQuestionTableViewCell;
using Item = QRVQuestionCommentItemTableViewCell;

// Fixture that builds the cells on the community screen setup, which provides the shown window and
// the cloud services. It adds one helper that builds comment models and one that measures text the
// way the comment row does.
class CommentCellsTest : public CommunityScreenTest {
protected:
    // Wraps the field map as the snapshot of document "c1" in "QuestionComments" so that each case
    // decides which fields exist. An empty map gives a comment with none of them.
    static std::shared_ptr<QRVComment> comment(const platform::cloud::Fields& data) {
        return std::make_shared<QRVComment>(platform::cloud::DocumentSnapshot(
            "QuestionComments", "c1", std::make_shared<const platform::cloud::Fields>(data)));
    }
    // Measures the height of the text in the 15-point regular system font with unlimited lines at
    // the given width. The comment-row cases add the row's fixed 61.5 to this, so the expected
    // heights follow the same measuring as the layout.
    static qreal lineOf15(const QString& text, qreal width) {
        platform::ui::Label label;
        label.setFont(QKFontExtensions::font_SystemRegular(15));
        label.setNumberOfLines(0);
        return QKLabelExtensions::sizeWithText(&label, text, width).height();
    }
};

// Worked from the cases: two options give 53 + 2·17 + 14 = 101, four give 53 + 68 + 14 = 135, and
// none give 53 + 14 = 67.
TEST_F(CommentCellsTest, TheQuestionHeaderIsFiftyThreePlusSeventeenAnOptionPlusFourteen) {
    const qreal width = QKDeviceExtensions::screenSize().width();
    struct Case {
        const char* name;
        QStringList options;
        qreal height;
        QStringList labels;
    };
    // Options made only of spaces count as absent. They add no 17 and get an empty label, while
    // the kept options keep their original numbers ("1-" and "3-"), not renumbered ones.
    const std::vector<Case> cases = {
        {"two options", {"Đúng", "Sai"}, 101, {"1- Đúng", "2- Sai", "", ""}},
        {"four options", {"Một", "Hai", "Ba", "Bốn"}, 135, {"1- Một", "2- Hai", "3- Ba", "4- Bốn"}},
        {"two of them only spaces", {"Một", "   ", "Ba", " "}, 101, {"1- Một", "", "3- Ba", ""}},
        {"none", {}, 67, {"", "", "", ""}},
    };
    // One cell serves every case, so each reload must also clear the labels that an earlier case
    // filled; the "none" case after three filled cases checks this.
    Header cell;
    cell.resize(int(width), 200);
    for (const auto& c : cases) {
        const auto q = question(1, c.options, "Biển gì?");
        // The height comes from the model alone through the static function, with no cell
        // involved.
        EXPECT_EQ(Header::cellHeight(std::any(q)), c.height) << c.name;
        cell.setQuestion(q);
        cell.reloadCellContent();
        EXPECT_EQ((QStringList{cell.lblOption1->text(), cell.lblOption2->text(), cell.lblOption3->text(),
                               cell.lblOption4->text()}),
                  c.labels)
            << c.name;
    }
    // A model that is not a question gives 0, and so does a null question pointer wrapped in
    // std::any.
    EXPECT_EQ(Header::cellHeight(std::any(QString("không phải câu hỏi"))), 0);
    EXPECT_EQ(Header::cellHeight(std::any(std::shared_ptr<QRVQuestion>())), 0);

    // A question that needs more than one line keeps all of it: the card grows by the extra lines.
    const auto wordy = question(2, {"Đúng", "Sai"}, QString("Người điều khiển xe phải làm gì? ").repeated(6));
    // Six repetitions wrap over several lines. The bound asks for more than two extra 15-point
    // lines above the one-line height of 101.
    EXPECT_GT(Header::cellHeight(std::any(wordy)), 101 + 2 * 15);
}

TEST_F(CommentCellsTest, TheQuestionsPictureIsAHundredWideOnAPhoneAndGoneWithoutOne) {
    Header cell;
    // A fixed width of 390 keeps the picture checks independent of the screen the test runs on.
    cell.resize(390, 200);
    auto pictured = question(3, {"Đúng", "Sai"}, "Biển gì?");
    pictured->isHaveImage = true;
    // A 400 by 300 picture shown 100 wide keeps its 4:3 shape, so it is 75 high. That gives the
    // upper bound 101 + 75 below.
    pictured->imageWidth = 400;
    pictured->imageHeight = 300;
    cell.setQuestion(pictured);
    cell.reloadCellContent();
    EXPECT_EQ(cell.constraintImageWidth->constant(), 100);
    EXPECT_FALSE(cell.imgImage->isHidden());
    // The picture (100 by 75) beside a one-line text makes the card taller by what the line lacks.
    EXPECT_GT(Header::cellHeight(std::any(pictured)), 101);
    EXPECT_LE(Header::cellHeight(std::any(pictured)), 101 + 75);

    // Without the picture flag the width constraint drops to 0 and the image view hides, so the
    // text takes the whole width.
    const auto plain = question(4);
    cell.setQuestion(plain);
    cell.reloadCellContent();
    EXPECT_EQ(cell.constraintImageWidth->constant(), 0);
    EXPECT_TRUE(cell.imgImage->isHidden());
}

// The text width is the screen width less 84. For "Hay", which fits on one line, the height is one
// 15-point line plus 61.5.
TEST_F(CommentCellsTest, ACommentRowIsItsTextAtTheScreenWidthLessEightyFourPlusSixtyOneAndAHalf) {
    const qreal textWidth = QKDeviceExtensions::screenSize().width() - 84;
    const QString oneLine = "Hay";
    const QString longText =
        QString("Câu này phải chọn đáp án 2 vì xe cứu thương được ưu tiên. ").repeated(4);
    struct Case {
        const char* name;
        std::any model;
        qreal height;
    };
    // A comment with no fields still measures the empty string plus 61.5, while a model that is
    // not a comment gives 0.
    const std::vector<Case> cases = {
        {"one line", comment({{"content", oneLine}}), lineOf15(oneLine, textWidth) + 61.5},
        {"several lines", comment({{"content", longText}}), lineOf15(longText, textWidth) + 61.5},
        {"no text", comment({}), lineOf15("", textWidth) + 61.5},
        {"not a comment", std::any(QString("x")), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Item::cellHeight(c.model), c.height) << c.name;
    // Guards the "several lines" case by checking that the long text really spans more than two
    // lines at this width.
    EXPECT_GT(lineOf15(longText, textWidth), 2 * lineOf15(oneLine, textWidth));
}

TEST_F(CommentCellsTest, ACommentRowShowsItsAuthorDateAndTextAndAPlaceholderWithoutAnAvatar) {
    const QDateTime written(QDate(2024, 3, 9), QTime(14, 5, 7));
    const auto full = comment({{"content", "Đáp án 3"},
                               {"createAt", platform::cloud::Timestamp::fromDateTime(written)},
                               {"user", platform::cloud::Fields{{"displayName", "Lan"}}}});
    Item cell;
    // The cell is sized to its own computed height and then shown, so layout runs and the content
    // label's width can be checked against 390 − 84.
    cell.resize(390, int(Item::cellHeight(std::any(full))));
    cell.show();
    cell.setComment(full);
    cell.reloadCellContent();
    EXPECT_EQ(cell.lblUserName->text(), "Lan");
    EXPECT_EQ(cell.lblCommentContent->text(), "Đáp án 3");
    // The info label shows the creation time as day/month/year and hours:minutes:seconds, each
    // padded to two digits.
    EXPECT_EQ(cell.lblCommentInfo->text(), "09/03/2024 14:05:07");
    // Comparing pixmap cache keys checks that the very placeholder image is shown, not merely one
    // that looks alike.
    EXPECT_EQ(cell.imgUserAvatar->image().cacheKey(), Item::avatarPlaceholder().cacheKey());
    EXPECT_GE(cell.lblCommentContent->width(), 390 - 84);

    // No author, no date: empty lines. An avatar address that is no web address is not fetched.
    const auto bare =
        comment({{"content", "Ừ"}, {"user", platform::cloud::Fields{{"avatarURL", "file:///etc/passwd"}}}});
    // This model has no author name, no date and an avatar address that is not a web address.
    cell.setComment(bare);
    cell.reloadCellContent();
    EXPECT_EQ(cell.lblUserName->text(), "");
    EXPECT_EQ(cell.lblCommentInfo->text(), "");
    EXPECT_EQ(cell.imgUserAvatar->image().cacheKey(), Item::avatarPlaceholder().cacheKey());

    // A cell whose comment has gone keeps what it showed.
    std::weak_ptr<QRVComment> gone;
    {
        // Once this block ends, the test holds only a weak pointer to the comment. A later reload
        // must leave the labels as they were.
        auto temporary = comment({{"content", "Tạm"}});
        gone = temporary;
        cell.setComment(temporary);
        cell.reloadCellContent();
    }
    cell.reloadCellContent();
    EXPECT_EQ(cell.lblCommentContent->text(), "Tạm");
}

// A local file under the file store's root passes isPictureAddress, so the comment row shows it as
// the avatar.
TEST_F(CommentCellsTest, AnAvatarLoadsByTheRuleOfEveryRecordsPicture) {
    // A picture of the file store, as a notification's picture may be: it loads here too.
    const QString stored = QDir(services->files().root()).filePath("Avatars/lan.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stored).path()));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(stored));
    const QUrl url = QUrl::fromLocalFile(stored);
    ASSERT_TRUE(QRVDataProviderManager::isPictureAddress(url));
    Item cell;
    cell.resize(390, 80);
    cell.show();
    cell.setComment(
        comment({{"content", "Ừ"}, {"user", platform::cloud::Fields{{"avatarURL", url.toString()}}}}));
    cell.reloadCellContent();
    // Polls until the centre pixel of the avatar is red, so the check holds whether the image
    // appears at once or after the load finishes.
    EXPECT_TRUE(waitFor([&] {
        const QImage shown = cell.imgUserAvatar->image().toImage();
        return !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() / 2) == QColor(Qt::red);
    }));
}

// Fixed rows ignore their model, so an empty std::any gives their constant height.
TEST_F(CommentCellsTest, TheFixedRowsHaveTheirHeights) {
    EXPECT_EQ(QRVQuestionCommentCommetSectionHeaderTableViewCell::cellHeight({}), 56.5);
    EXPECT_EQ(QRVQuestionCommentEmptyLabelTableViewCell::cellHeight({}), 114);
    EXPECT_EQ(QRVQuestionCommentsShortcutTableViewCell::cellHeight({}), 60);
    EXPECT_EQ(QRVQuestionCommentLoadFailedTableViewCell::cellHeight({}), 60);
    EXPECT_EQ(QRVIndicatorLoadingTableViewCell::cellHeight({}), 60);
}

} // namespace
