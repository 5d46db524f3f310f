// A learner's road into the community from a fresh start: a question from the dashboard, its comment thread
// (with a pinned answer), signing in with Apple through the provider's sheet under the name others see,
// posting, and the comment still there after leaving and coming back. Light and dark, at the phone size,
// with screenshots of the sign-in page and the thread (build/screenshots/community-*.png).
#include "AppTestSupport.h"
#include "Common/QRVThemeManager.h"
#include "CustomUI/View/QKFooterTextInputBarTextView.h"
#include "CustomUI/View/QKFooterTextInputBarView.h"
#include "Data/QRVConfigurationManager.h"
#include "Data/QRVQuestion.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Social/AppleSignInButton.h"
#include "Platform/Social/SignInSheet.h"
#include "Platform/Social/SocialLogin.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/PageViewController.h"
#include "Platform/UI/ProgressOverlay.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/Auth/QRVAuthMainMasterViewController.h"
#include "Scenes/Auth/QRVAuthSignInViewController.h"
#include "Scenes/Dashboard/QRVLicenseLearningDashboardViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/QuestionComment/QRVQuestionCommentViewController.h"
#include "support/Screenshots.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

using platform::ui::InterfaceStyle;
using platform::ui::ViewController;

class CommentWalkthroughTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // No interstitial between the dashboard and the question: this road is about the community.
        QKAdManager::maxInterstitialAdsPerSession = 0;
    }
    void TearDown() override {
        platform::ui::ProgressOverlay::dismiss();
        QRVThemeManager::shared().setUserInterfaceStyle(InterfaceStyle::Unspecified);
        AppTest::TearDown();
    }

    ViewController* top() const { return window->topMostViewController(); }
    template <class Screen> Screen* waitForTop(int timeoutMs = 4000) {
        Screen* found = nullptr;
        waitFor([&] { return (found = qobject_cast<Screen*>(top())) != nullptr; }, timeoutMs);
        return found;
    }
    template <class Page> static Page* shownPage(QRVAuthMainMasterViewController* scene) {
        const auto pages = scene->pageViewController->viewControllers();
        return pages.isEmpty() ? nullptr : qobject_cast<Page*>(pages.first());
    }

    // Keys as a keyboard sends them, Vietnamese letters included.
    static void type(QWidget* input, const QString& text) {
        input->setFocus();
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(input, &press);
        }
    }

    // Every text on screen fits in a font that has its letters, light on dark or dark on light, and no
    // button's title is cut.
    void expectReadable(InterfaceStyle style, int atLeast) {
        expectLabelsReadable(window.get(), atLeast);
        expectLabelsInLook(window.get(), style == InterfaceStyle::Dark);
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_LE(button->sizeHint().width(), button->width())
                    << "cut: " << button->text().toStdString();
            }
        }
    }
    void shoot(const QString& name) {
        QTest::qWait(60);
        flushDeletes();
        saveScreenshot(window.get(), "community-" + name + ".png");
    }

    static QStringList shownComments(QRVQuestionCommentViewController* screen) {
        QStringList texts;
        for (const auto& comment : screen->commentList)
            texts << comment->content.value_or("?");
        return texts;
    }

    // The whole road in one look.
    void walk(InterfaceStyle style, const QString& look);
};

void CommentWalkthroughTest::walk(InterfaceStyle style, const QString& look) {
    QRVThemeManager::shared().setUserInterfaceStyle(style);
    storeLicense(QRVLicenseType::otoB2);
    QRVGUIManager::showRootViewController();
    auto* dashboard = waitForTop<QRVLicenseLearningDashboardViewController>();
    ASSERT_TRUE(dashboard);

    // A topic from the dashboard opens the pager on its first question.
    int topicRow = -1;
    for (int row = 4; row < int(dashboard->tableViewData().size()) && topicRow < 0; ++row) {
        dashboard->tableView()->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        if (dashboard->tableView()->cellForRow({0, row}))
            topicRow = row;
    }
    ASSERT_GE(topicRow, 0);
    tap(dashboard->tableView()->cellForRow({0, topicRow}));
    auto* pager = waitForTop<QRVQuestionLearningMasterViewController>();
    ASSERT_TRUE(pager);
    auto* page =
        qobject_cast<QRVQuestionDetailViewController*>(pager->pageViewController->viewControllers().first());
    ASSERT_TRUE(page && page->question());
    const qint64 questionID = page->question()->questionID;

    // Others have talked about it already; the maker pinned the best answer.
    ASSERT_FALSE(services->console().set(
        "QuestionComments",
        {{"pinned",
          {{"questionID", questionID},
           {"pinIndex", 1},
           {"content", "Ghim: đáp án đúng là đáp án 2, vì đây là khái niệm trong Luật Giao thông đường bộ."},
           {"user", platform::cloud::Fields{{"userID", "admin"}, {"displayName", "Tarvela"}}},
           {"createAt",
            platform::cloud::Timestamp::fromDateTime(QDateTime(QDate(2024, 5, 2), QTime(8, 30)))}}},
         {"older",
          {{"questionID", questionID},
           {"pinIndex", 0},
           {"content", "Câu này dễ nhầm, đọc kỹ đề nhé."},
           {"user", platform::cloud::Fields{{"userID", "u2"}, {"displayName", "Trần Minh"}}},
           {"createAt",
            platform::cloud::Timestamp::fromDateTime(QDateTime(QDate(2024, 6, 1), QTime(21, 15)))}}}}));

    tap(pager->btnComment);
    auto* thread = waitForTop<QRVQuestionCommentViewController>();
    ASSERT_TRUE(thread);
    ASSERT_TRUE(waitFor([&] { return thread->isDidLoadData; }));
    EXPECT_EQ(thread->question->questionID, questionID);
    EXPECT_EQ(shownComments(thread).size(), 2);
    EXPECT_TRUE(thread->btnSignIn->isVisible());
    shoot(look + "-1-thread-signed-out");
    expectReadable(style, 6);

    // Signing in: Apple, a new account in the provider's sheet.
    tap(thread->btnSignIn);
    auto* scene = waitForTop<QRVAuthMainMasterViewController>();
    ASSERT_TRUE(scene);
    auto* signInPage = shownPage<QRVAuthSignInViewController>(scene);
    ASSERT_TRUE(signInPage);
    shoot(look + "-2-sign-in");
    expectReadable(style, 1);
    tap(signInPage->btnSignInWithApple);
    ASSERT_TRUE(waitFor([&] { return services->socialLogin().sheet() != nullptr; }));
    auto* nameField = services->socialLogin().sheet()->findChild<QLineEdit*>("signInNameField");
    ASSERT_TRUE(nameField);
    nameField->setText("Nguyễn Bình");
    tap(services->socialLogin().sheet()->findChild<QAbstractButton*>("signInCreateButton"));

    // The name given to Apple is the one others see: nobody asks for it again.
    ASSERT_EQ(waitForTop<QRVQuestionCommentViewController>(), thread);
    EXPECT_EQ(QRVUser::currentFirUser()->displayName(), "Nguyễn Bình");
    EXPECT_TRUE(thread->footerTextInputView->isVisible());
    EXPECT_FALSE(thread->viewFooterSignInContainer->isVisible());
    ASSERT_TRUE(waitOutOverlay());

    // Posting: the comment goes to the top at once.
    QKFooterTextInputBarView* bar = thread->footerTextInputView;
    type(bar->_txvInput, "Mình chọn đáp án 2, cảm ơn mọi người đã giải thích!");
    EXPECT_GT(bar->height(), 48) << "two lines";
    shoot(look + "-4-typing");
    tap(bar->_btnSend);
    ASSERT_TRUE(waitFor([&] { return shownComments(thread).size() == 3; }));
    EXPECT_EQ(shownComments(thread).first(), "Mình chọn đáp án 2, cảm ơn mọi người đã giải thích!");
    thread->tableView()->scrollToRow({0, 0}, platform::ui::TableView::ScrollPosition::Top, false);
    shoot(look + "-5-thread-posted");
    expectReadable(style, 8);

    // Leaving and coming back reads the thread again: pinned first, then the newest.
    tap(waitForButton("btnBack"));
    ASSERT_EQ(waitForTop<QRVQuestionLearningMasterViewController>(), pager);
    flushDeletes();
    tap(pager->btnComment);
    auto* again = waitForTop<QRVQuestionCommentViewController>();
    ASSERT_TRUE(again);
    ASSERT_TRUE(waitFor([&] { return again->isDidLoadData; }));
    EXPECT_EQ(
        shownComments(again),
        QStringList({"Ghim: đáp án đúng là đáp án 2, vì đây là khái niệm trong Luật Giao thông đường bộ.",
                     "Mình chọn đáp án 2, cảm ơn mọi người đã giải thích!",
                     "Câu này dễ nhầm, đọc kỹ đề nhé."}));
    EXPECT_EQ(again->commentList[1]->user->displayName, "Nguyễn Bình");
    shoot(look + "-6-thread-again");
    expectReadable(style, 8);
}

TEST_F(CommentWalkthroughTest, FromAQuestionToAPostedCommentInTheLightLook) {
    walk(InterfaceStyle::Light, "light");
}

TEST_F(CommentWalkthroughTest, FromAQuestionToAPostedCommentInTheDarkLook) {
    walk(InterfaceStyle::Dark, "dark");
}

} // namespace
