// The exam list, a running exam and a result at the phone size: every text has the room it needs in a font
// that has its letters, and the screens are rendered to build/screenshots for a person to look at.
#include "Exam/ExamScreenTestSupport.h"
#include "Platform/UI/Label.h"
#include "Scenes/Exam/QRVExamResult.h"
#include "support/Screenshots.h"

using platform::ui::Label;

namespace {

class ExamScreenshotTest : public ExamScreenTest {
protected:
    // Every shown label has the room its text needs, in a font that has all its letters.
    void expectReadable(int atLeast) {
        int checked = 0;
        for (Label* label : window->findChildren<Label*>()) {
            if (!label->isVisible() || label->text().isEmpty() ||
                !label->visibleRegion().boundingRect().intersects(label->rect()))
                continue;
            EXPECT_LE(label->sizeThatFits(label->width()).height(), label->height())
                << label->text().toStdString();
            if (label->numberOfLines() == 1) {
                EXPECT_LE(label->sizeHint().width(), label->width())
                    << "cut: " << label->text().toStdString();
            }
            QString letters = label->text();
            letters.remove(QChar(Label::kAttachmentCharacter));
            EXPECT_TRUE(fontCovers(label->font(), letters)) << label->text().toStdString();
            ++checked;
        }
        EXPECT_GE(checked, atLeast);
    }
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
    expectReadable(6);
    save("exam-list.png");

    auto* taking = tapTile(list, 3);
    ASSERT_TRUE(taking);
    expectReadable(4);
    save("exam-intro.png");
    start(taking);
    tapOption(taking, rightOption(*taking->questionList()[0]));
    tap(taking->btnNextPage());
    settle();
    tapOption(taking, 1);
    clockSeconds += 75;
    settle();
    expectReadable(6);
    save("exam-running.png");

    tap(taking->btnSubmit());
    answerAlert("Có");
    ASSERT_TRUE(qobject_cast<QRVExamResultV2ViewController*>(top()));
    expectReadable(8);
    save("exam-result.png");
}

} // namespace
