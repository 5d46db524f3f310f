// The exam list: its tiles in their grid, the last result on a taken exam's tile, and where a tap leads.
#include "Common/QRVColor.h"
#include "Data/QRVExamResultRealm.h"
#include "Exam/ExamScreenTestSupport.h"
#include "Platform/UI/Label.h"
#include "QKKit/Base/QKCollectionViewLayout.h"
#include "Scenes/Exam/QRVExamDashboardItemV2CollectionViewCell.h"
#include "Scenes/Exam/QRVExamResult.h"

using platform::ui::IndexPath;
using List = QRVExamDashboardV2ViewController;
using Tile = QRVExamDashboardItemV2CollectionViewCell;

namespace {

class ExamListTest : public ExamScreenTest {
protected:
    // What the tile shows: "random", "Đề n", or the verdict with the two counts.
    QString face(List* list, int item) {
        auto* tile = qobject_cast<Tile*>(tileAt(list, item));
        if (!tile)
            return "none";
        if (tile->stackViewRandomExam()->isVisible())
            return "random";
        if (tile->lblExamIndex()->isVisible())
            return tile->lblExamIndex()->text();
        if (tile->lblExamResult()->isVisible())
            return tile->lblExamResult()->text() + " " + tile->lblExamResultCorrectCount()->text() + "/" +
                   tile->lblExamResultFailCount()->text();
        return "blank";
    }

    // Stores a graded attempt of the fixed exam: the first `right` questions right, then `wrong` wrong, the
    // rest open.
    static QRVExamResult storeAttempt(const std::shared_ptr<QRVExam>& exam, int right, int wrong) {
        auto questions =
            QRVDatabaseManager::shared().examQuestions(exam.get()).value_or(QRVExamResult::Questions{});
        for (int i = 0; i < int(questions.size()); ++i) {
            QRVQuestion& q = *questions[std::size_t(i)];
            if (i < right)
                pick(q, {rightOption(q)});
            else if (i < right + wrong)
                pick(q, {wrongOption(q)});
        }
        QRVExamResult result(exam, questions);
        QRVDatabaseManager::shared().saveExamResult(result.storedResult());
        return result;
    }
};

TEST_F(ExamListTest, GridGeometryByScreenWidthAndDevice) {
    const List::GridGeometry phone375 = List::gridGeometry(375, false);
    EXPECT_EQ(phone375.columns, 3);
    EXPECT_EQ(phone375.side, 98);
    QList<qreal> xs;
    for (int i = 0; i < 4; ++i)
        xs << List::tileOrigin(i, phone375).x();
    EXPECT_EQ(xs, QList<qreal>({0, 118, 236, 0}));
    EXPECT_EQ(List::tileOrigin(3, phone375).y(), 118);

    const List::GridGeometry ipad = List::gridGeometry(768, true);
    EXPECT_EQ(ipad.columns, 4);
    EXPECT_EQ(ipad.side, std::floor((768 - 100) / 4.0));
    EXPECT_EQ(List::tileOrigin(4, ipad), QPointF(0, ipad.side + 20));
}

TEST_F(ExamListTest, TheRandomTileComesFirstThenEveryFixedExamOfTheLicence) {
    List* list = openExamList();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->title(), "Feldane - B2");
    const auto fixed = QRVDatabaseManager::shared().exams(QRVLicenseType::otoB2);
    ASSERT_EQ(fixed.size(), 3u);
    ASSERT_EQ(list->collectionView()->numberOfItems(0), 4);
    EXPECT_TRUE(list->collectionViewData()[0]->isRandomExam);
    EXPECT_EQ(list->collectionViewData()[0]->licenseType, QRVLicenseType(QRVLicenseType::otoB2).rawValue());
    for (std::size_t i = 0; i < fixed.size(); ++i)
        EXPECT_EQ(list->collectionViewData()[i + 1]->examID, fixed[i]->examID);

    // Square tiles three to a row with 20-point gaps, inside the 20-point inset, on the 390-point phone.
    EXPECT_EQ(list->collectionView()->contentInset(), QMarginsF(20, 20, 20, 20));
    auto* layout = static_cast<QKCollectionViewLayout*>(list->collectionView()->collectionViewLayout());
    const qreal side = std::floor((390 - 80) / 3.0);
    for (int i = 0; i < 4; ++i) {
        const auto attributes = layout->layoutAttributesForItem(IndexPath::forItem(i, 0));
        ASSERT_TRUE(attributes);
        EXPECT_EQ(attributes->frame, QRectF((side + 20) * (i % 3), (side + 20) * (i / 3), side, side)) << i;
        EXPECT_EQ(tileAt(list, i)->size(), QSize(int(side), int(side)));
    }
    EXPECT_EQ(QStringList({face(list, 0), face(list, 1), face(list, 2), face(list, 3)}),
              QStringList({"random", "Đề 1", "Đề 2", "Đề 3"}));

    // Without a licence class: the bare brand and no tiles.
    SampleContent::storeLicense(std::nullopt);
    navigation->popViewController(false);
    settle();
    List* empty = openExamList();
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->title(), "Feldane");
    EXPECT_EQ(empty->collectionView()->numberOfItems(0), 0);
}

TEST_F(ExamListTest, ATakenExamShowsItsLastResultAndOpensItWithoutAnAd) {
    const auto fixed = QRVDatabaseManager::shared().exams(QRVLicenseType::otoB2);
    ASSERT_EQ(fixed.size(), 3u);
    storeAttempt(fixed[1], 33, 0);  // passed: 33 right, 2 open
    storeAttempt(fixed[2], 20, 10); // failed on the count: 20 right, 10 wrong, 5 open
    readyInterstitials();
    List* list = openExamList();
    ASSERT_TRUE(list);
    EXPECT_EQ(face(list, 1), "Đề 1");
    EXPECT_EQ(face(list, 2), "ĐẠT 33/2");
    EXPECT_EQ(face(list, 3), "RỚT 20/15");
    auto* passed = qobject_cast<Tile*>(tileAt(list, 2));
    auto* failed = qobject_cast<Tile*>(tileAt(list, 3));
    EXPECT_EQ(passed->lblExamResult()->palette().color(QPalette::WindowText),
              QRVColor::appGreen().resolved(passed));
    EXPECT_EQ(failed->lblExamResult()->palette().color(QPalette::WindowText),
              QRVColor::appRed().resolved(failed));

    // The stored result opens at once, with its questions restored and the retake button.
    tapTile(list, 2);
    EXPECT_FALSE(fullScreenAd());
    auto* result = qobject_cast<QRVExamResultV2ViewController*>(top());
    ASSERT_TRUE(result);
    ASSERT_TRUE(result->examResult);
    EXPECT_TRUE(result->examResult->isLoadingFromHistory());
    EXPECT_EQ(result->examResult->questionList().size(), 35u);
    EXPECT_FALSE(result->isShouldShowUserRating);
    ASSERT_TRUE(result->btnRetakeExam());
    EXPECT_EQ(result->btnRetakeExam()->text(), "Thi lại");
    EXPECT_EQ(platform::ui::StoreReview::requestCount(), 0);

    // Back leads to the list; a retake replaces the stored result, and the tile shows only the latest.
    tap(button("Quay lại"));
    settle();
    ASSERT_EQ(top(), list);
    storeAttempt(fixed[1], 10, 25);
    navigation->pushViewController(std::make_unique<QKViewController>(), false);
    navigation->popViewController(false);
    settle();
    EXPECT_EQ(face(list, 2), "RỚT 10/25");
    EXPECT_EQ(QRVDatabaseManager::shared().examResultCount(QRVLicenseType::otoB2, false), 2);
}

TEST_F(ExamListTest, OtherTilesStartTheExamAfterTheInterstitial) {
    const auto fixed = QRVDatabaseManager::shared().exams(QRVLicenseType::otoB2);
    // A stored result whose states cannot be restored shows its verdict but starts a new attempt.
    QRVExamResultRealm unrestorable = storeAttempt(fixed[0], 35, 0).storedResult();
    unrestorable.questionStateData = QStringLiteral("{}");
    QRVDatabaseManager::shared().saveExamResult(unrestorable);
    // A stored verdict that is neither passed nor failed reads as not taken.
    QRVExamResultRealm unknown = storeAttempt(fixed[1], 35, 0).storedResult();
    unknown.resultState = 7;
    QRVDatabaseManager::shared().saveExamResult(unknown);
    readyInterstitials();
    List* list = openExamList();
    ASSERT_TRUE(list);
    EXPECT_EQ(face(list, 1), "ĐẠT 35/0");
    EXPECT_EQ(face(list, 2), "Đề 2");

    struct Case {
        int item;
        bool random;
        qint64 examID;
    };
    for (const Case& c :
         {Case{0, true, 0}, Case{1, false, fixed[0]->examID}, Case{2, false, fixed[1]->examID}}) {
        SCOPED_TRACE(c.item);
        EXPECT_FALSE(tapTile(list, c.item));
        ASSERT_TRUE(fullScreenAd());
        closeFullScreenAd();
        auto* taking = qobject_cast<QRVExamTakingMasterV2ViewController*>(top());
        ASSERT_TRUE(taking);
        ASSERT_TRUE(taking->exam);
        EXPECT_EQ(taking->exam->isRandomExam, c.random);
        if (!c.random) {
            EXPECT_EQ(taking->exam->examID, c.examID);
        }
        tap(button("Quay lại")); // not started: leaves at once
        settle();
        ASSERT_EQ(top(), list);
        // The next interstitial may come at once.
        QKAdManager::shared().lastDateServeInterstitial.reset();
        QKAdManager::shared().preloadInterstitialAd(QKAdAccount::examInterstitialAdUnitID);
        settle();
    }
}

} // namespace
