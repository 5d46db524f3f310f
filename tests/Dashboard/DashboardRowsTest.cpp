// The dashboard's summary and topic rows on their own: the readiness score with its bands and rounding, the
// texts, the progress bar and the topic icons.
#include "Common/QRVColor.h"
#include "Platform/UI/Label.h"
#include "PlatformUI/UiTestSupport.h"
#include "QKKit/QKModel.h"
#include "Scenes/Dashboard/QRVDashboardProgressView.h"
#include "Scenes/Dashboard/QRVLearningDashboardItem.h"
#include "Scenes/Dashboard/QRVLearningSummaryDashboardItem.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardItemTableViewCell.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardPracticeSummaryTableViewCell.h"
#include "Scenes/LearningScreen/Cells/QRVLearningImageView.h"

#include <cmath>

using Summary = QRVLicenseLearningDashboardPracticeSummaryTableViewCell;
using Topic = QRVLicenseLearningDashboardItemTableViewCell;

namespace {

// A model of another kind.
class OtherModel : public QKModel {};

// The colour the label's text is drawn in, read from the WindowText role of its palette, so a
// score's band can be checked without rendering.
QColor shownColor(const platform::ui::Label* label) {
    return label->palette().color(QPalette::WindowText);
}

// Builds summary rows directly from an item, with no dashboard or database, so each figure goes
// straight from the item into the labels.
class DashboardRowsTest : public UiTest {
protected:
    // A summary row shown in the window with the item's figures.
    Summary* showSummary(qint64 questions, qint64 learned, qint64 wrong, qint64 exams, qint64 finished,
                         qint64 failed) {
        // Each call replaces both the item and the cell, and the old cell is destroyed here. A
        // pointer returned by an earlier call must not be used after the next one.
        item = std::make_shared<QRVLearningSummaryDashboardItem>(QRVLicenseType::otoB2, questions, learned,
                                                                 wrong, exams, finished, failed);
        summaryCell = std::make_unique<Summary>();
        // The row is sized to the window's width before it is shown, since the progress track's
        // width comes from the row's width (see the 236 below).
        summaryCell->resize(window->width(), int(Summary::kHeight));
        summaryCell->show();
        // The item must be set before reloadCellContent, which reads it. processEvents then lets
        // the layout settle before labels and widths are read.
        summaryCell->summaryInfo = item;
        summaryCell->reloadCellContent();
        QCoreApplication::processEvents();
        return summaryCell.get();
    }

    std::shared_ptr<QRVLearningSummaryDashboardItem> item;
    std::unique_ptr<Summary> summaryCell;
};

TEST_F(DashboardRowsTest, TheReadinessScoreFollowsItsTable) {
    // Expected colours are taken in their Light variants, the style the score label is compared
    // in.
    const QColor green = QRVColor::appGreen().resolved(platform::ui::InterfaceStyle::Light);
    const QColor yellow = QRVColor::appYellow().resolved(platform::ui::InterfaceStyle::Light);
    const QColor red = QRVColor::appRed().resolved(platform::ui::InterfaceStyle::Light);
    const QColor tint = QRVColor::appBlue().resolved(platform::ui::InterfaceStyle::Light);
    struct Case {
        const char* name;
        qint64 questions, learned, wrong, exams, finished, failed;
        QString score;
        QColor colour;
        QString questionStatus;
        QString examStatus;
    };
    // Case names give the unrounded score. 79.5 shows 80% in green and 49.5 shows 50% in yellow,
    // while 49.45 and 49.4 stay at 49% in red, so yellow starts at 50 and green at 80. "..." in
    // the blue tint means no score yet. Question texts count right answers as learned minus wrong
    // (120 and 30 give "90 đúng   30 sai"). Exam texts count passes as finished minus failed (4
    // and 3 give "1 đạt   3 rớt"). An empty side shows a single space.
    const Case cases[] = {
        {"nothing yet", 600, 0, 0, 20, 0, 0, "...", tint, " ", " "},
        {"only wrong answers", 600, 10, 10, 0, 0, 0, "0%", red, "   10 sai", " "},
        {"everything right", 600, 600, 0, 20, 20, 0, "100%", green, "600 đúng", "20 đạt"},
        {"79.5 rounds up", 600, 120, 30, 1, 1, 0, "80%", green, "90 đúng   30 sai", "1 đạt"},
        {"79.9", 600, 250, 38, 3, 1, 0, "80%", green, "212 đúng   38 sai", "1 đạt"},
        {"49.5 rounds up", 600, 120, 6, 0, 0, 0, "50%", yellow, "114 đúng   6 sai", " "},
        {"49.45", 600, 375, 51, 0, 0, 0, "49%", red, "324 đúng   51 sai", " "},
        {"49.4", 600, 500, 456, 3, 2, 0, "49%", red, "44 đúng   456 sai", "2 đạt"},
        {"exams only, 11.5 rounds up", 600, 0, 0, 10, 4, 3, "12%", red, " ", "1 đạt   3 rớt"},
        {"no questions, no exams", 0, 0, 0, 0, 0, 0, "...", tint, " ", " "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh cell, so nothing carries over from the case before.
        Summary* cell = showSummary(c.questions, c.learned, c.wrong, c.exams, c.finished, c.failed);
        EXPECT_EQ(cell->lblPassPredictionDetail->text(), c.score);
        EXPECT_EQ(shownColor(cell->lblPassPredictionDetail), c.colour);
        EXPECT_EQ(cell->lblQuestionStatus->text(), c.questionStatus);
        EXPECT_EQ(cell->lblExamStatus->text(), c.examStatus);
    }
    // The score never goes below 0 nor above 100, whatever the counts.
    EXPECT_EQ(
        Summary::readinessScore(QRVLearningSummaryDashboardItem(QRVLicenseType::otoB2, 600, 5, 50, 0, 0, 0)),
        0);
    EXPECT_EQ(Summary::readinessScore(
                  QRVLearningSummaryDashboardItem(QRVLicenseType::otoB2, 600, 900, 0, 10, 20, 0)),
              100);
}

TEST_F(DashboardRowsTest, TotalsAndTheProgressBar) {
    // 300 of 600 questions learned, 5 of 20 exams finished, one of them failed.
    Summary* cell = showSummary(600, 300, 12, 20, 5, 1);
    EXPECT_EQ(cell->lblTotalQuestion->text(), QStringLiteral("300/600 câu"));
    EXPECT_EQ(cell->lblTotalExam->text(), QStringLiteral("5/20 đề thi"));
    QRVDashboardProgressView* bar = cell->viewProgress;
    // The track is the 390-wide row less 154, which is 236. The progress of 0.4 is written as a
    // sum of two parts, and the tint is round(0.4 * 236) = round(94.4) = 94.
    EXPECT_DOUBLE_EQ(bar->progressSizeWidth(), 390 - 154);
    EXPECT_DOUBLE_EQ(bar->progress(), 0.3 + 0.1);
    EXPECT_DOUBLE_EQ(bar->constraintViewTintWidth(), std::round(0.4 * 236));
    EXPECT_EQ(bar->viewTint()->width(), 94);

    // With nothing learned or finished, the totals drop their "n/" prefix and the tint has no
    // width.
    cell = showSummary(600, 0, 0, 20, 0, 0);
    EXPECT_EQ(cell->lblTotalQuestion->text(), QStringLiteral("600 câu"));
    EXPECT_EQ(cell->lblTotalExam->text(), QStringLiteral("20 đề thi"));
    EXPECT_EQ(cell->viewProgress->viewTint()->width(), 0);

    // More learned than there are questions (a history from a larger bank): the value stays as computed, the
    // fill stops at the end of its track.
    cell = showSummary(600, 900, 0, 20, 20, 0);
    // 1.3 * 236 = 306.8, which rounds to 307 for the constraint, but the tint actually shown is
    // cut at the bar's 236.
    EXPECT_DOUBLE_EQ(cell->viewProgress->progress(), 1.3);
    EXPECT_DOUBLE_EQ(cell->viewProgress->constraintViewTintWidth(), std::round(1.3 * 236));
    EXPECT_EQ(cell->viewProgress->viewTint()->width(), cell->viewProgress->width());
    EXPECT_EQ(cell->viewProgress->width(), 236);
}

TEST_F(DashboardRowsTest, TopicRowsShowTheirIconTitleAndCounts) {
    // One cell is reused for every case, so each setModel must rewrite every label, for example
    // emptying the history an earlier case left.
    Topic cell;
    cell.resize(window->width(), int(Topic::kHeight));
    cell.show();
    struct Case {
        std::optional<QRVQuestionType> type;
        qint64 questions, learned, wrong;
        QString icon, total, history;
        int fill;
    };
    // Fill widths imply a 326-wide track: 60/60 fills 326, 91/182 is half of it (163), and 5/114
    // gives 14.3, shown as 14. History counts right answers as learned minus wrong (60 and 3 give
    // 57). It starts with spaces when there are only wrong answers and is empty when nothing is
    // learned. A row with no type uses the all-topics icon.
    const Case cases[] = {
        {std::nullopt, 600, 0, 0, "icon_cat_all", "600 câu hỏi", "", 0},
        {QRVQuestionType::bienBao, 182, 91, 0, "icon_cat_BienBao", "91/182 câu hỏi", "91 câu đúng", 163},
        {QRVQuestionType::saHinh, 114, 5, 5, "icon_cat_SaHinh", "5/114 câu hỏi", "   5 câu sai", 14},
        {QRVQuestionType::specialQuestion, 60, 60, 3, "icon_cat_SpecialQuestion", "60/60 câu hỏi",
         "57 câu đúng   3 câu sai", 326},
        {QRVQuestionType::khaiNiemQuyTac, 0, 0, 0, "icon_cat_KhaiNiemQuyTac", "0 câu hỏi", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon.toStdString());
        auto item = std::make_shared<QRVLearningDashboardItem>(QRVLicenseType::otoB2, c.type, c.questions,
                                                               c.learned, c.wrong);
        item->title = QStringLiteral("Chủ đề");
        cell.setModel(item);
        QCoreApplication::processEvents();
        EXPECT_EQ(cell.model(), item);
        EXPECT_EQ(cell.thumbImageName(), c.icon);
        // The icon name must resolve to a real image, not only be set.
        EXPECT_FALSE(cell.imgThumb->image().isNull());
        EXPECT_EQ(cell.lblTitle->text(), QStringLiteral("Chủ đề"));
        EXPECT_EQ(cell.lblTotalQuestion->text(), c.total);
        EXPECT_EQ(cell.lblHistory->text(), c.history);
        EXPECT_EQ(cell.viewProgress->viewTint()->width(), c.fill);
    }
    // Anything but a dashboard item clears the model; the row keeps what it showed.
    cell.setModel(std::make_shared<QRVLearningDashboardItem>(QRVLicenseType::otoB2, std::nullopt, 10, 4, 1));
    cell.setModel(std::make_shared<OtherModel>());
    EXPECT_EQ(cell.model(), nullptr);
    EXPECT_EQ(cell.lblHistory->text(), QStringLiteral("3 câu đúng   1 câu sai"));
}

} // namespace
