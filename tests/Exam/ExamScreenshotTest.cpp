// The exam list, a running exam and a result at the phone size: every text has the room it needs in a font
// that has its letters, and the screens are rendered to build/screenshots for a person to look at.
#include "Exam/ExamScreenTestSupport.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "support/Screenshots.h"

namespace {

class ExamScreenshotTest : public ExamScreenTest {
protected:
    void save(const QString& name) { saveScreenshot(window.get(), name); }
};

TEST_F(ExamScreenshotTest, ExamListRunningExamAndResultAreReadable) {
    // Two taken exams: one passed, one failed.
    const auto fixed = QRVDatabaseManager::shared().exams(QRVLicenseType::otoB2);
    ASSERT_EQ(fixed.size(), 3u);
    for (const auto& [exam, right] : {std::pair(fixed[0], 34), std::pair(fixed[1], 20)}) {
        auto questions =
            QRVDatabaseManager::shared().examQuestions(exam.get()).value_or(QRVExamResult::Questions{});
        for (int i = 0; i < right; ++i)
            pick(*questions[std::size_t(i)], {rightOption(*questions[std::size_t(i)])});
        QRVDatabaseManager::shared().saveExamResult(QRVExamResult(exam, questions).storedResult());
    }
    QRVExamDashboardV2ViewController* list = openExamList();
    ASSERT_TRUE(list);
    expectLabelsReadable(window.get(), 6);
    save("exam-list.png");

    auto* taking = tapTile(list, 3);
    ASSERT_TRUE(taking);
    expectLabelsReadable(window.get(), 4);
    save("exam-intro.png");
    start(taking);
    tapOption(taking, rightOption(*taking->questionList()[0]));
    tap(taking->btnNextPage());
    settle();
    tapOption(taking, 1);
    clock.advance(75);
    settle();
    expectLabelsReadable(window.get(), 6);
    save("exam-running.png");

    tap(taking->btnSubmit());
    answerAlert("Có");
    ASSERT_TRUE(qobject_cast<QRVExamResultV2ViewController*>(top()));
    expectLabelsReadable(window.get(), 8);
    save("exam-result.png");
}

} // namespace
