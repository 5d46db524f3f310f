// The comment screen against the document service stand-in: the thread's order, paging by the trailing
// loading row, the empty and failure rows, posting, and the footer that follows the sign-in.
#include "Common/QRVCellHelperGeneral.h"
#include "Common/QRVCellHelperQuestionCommentScense.h"
#include "CommunityTestSupport.h"
#include "CustomUI/View/QKFooterTextInputBarTextView.h"
#include "CustomUI/View/QKFooterTextInputBarView.h"
#include "Managers/QRVCloudFailure.h"
#include "Managers/QRVComment.h"
#include "Managers/QRVUser.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/NavigationBar.h"
#include "Platform/UI/TableViewCell.h"
#include "support/Screenshots.h"

namespace {

using Row = QRVCellHelperQuestionCommentScense;

class CommentScreenTest : public CommunityScreenTest {
protected:
    // The rows in order, one word each: header, loading, section, comment text, empty, failed.
    static QStringList rows(const QRVQuestionCommentViewController* screen) {
        QStringList names;
        for (const std::any& value : screen->tableViewData) {
            if (const auto* row = std::any_cast<Row>(&value)) {
                if (row->is<Row::headerQuestion>())
                    names << "header";
                else if (const auto* c = row->as<Row::comment>())
                    names << c->value->content.value_or("?");
                else if (row->is<Row::commentSectionHeader>())
                    names << "section";
                else if (row->is<Row::commentEmtpy>())
                    names << "empty";
                else if (row->is<Row::commentLoadFailed>())
                    names << "failed";
            } else if (std::any_cast<QRVCellHelperGeneral>(&value)) {
                names << "loading";
            }
        }
        return names;
    }
    static QStringList comments(int from, int to) {
        QStringList list;
        for (int i = from; from <= to ? i <= to : i >= to; i += from <= to ? 1 : -1)
            list << QString("Bình luận %1").arg(i);
        return list;
    }
    // Waits for the running page query to answer.
    static bool settled(QRVQuestionCommentViewController* screen) {
        return waitFor([screen] { return !screen->isLoadingData; });
    }
    // Shows the last row, as a person scrolling to the end would, and lets its page arrive.
    void scrollToEnd(QRVQuestionCommentViewController* screen) {
        screen->tableView()->scrollToRow({0, int(screen->tableViewData.size()) - 1},
                                         platform::ui::TableView::ScrollPosition::Bottom, false);
        QCoreApplication::processEvents();
        settled(screen);
    }
    void tapLastRow(QRVQuestionCommentViewController* screen) {
        const int last = int(screen->tableViewData.size()) - 1;
        screen->tableView()->scrollToRow({0, last}, platform::ui::TableView::ScrollPosition::Bottom, false);
        QCoreApplication::processEvents();
        platform::ui::TableViewCell* cell = screen->tableView()->cellForRow({0, last});
        ASSERT_TRUE(cell);
        tap(cell);
    }
};

TEST_F(CommentScreenTest, PinnedCommentsComeFirstThenTheNewestEightAtATime) {
    seedComments(7, 17, {{3, 1}, {5, 2}});
    {
        // Loaded but not yet shown: the question and a spinner.
        auto unshown = QKViewController::qk_instantiateFrom<QRVQuestionCommentViewController>(comment);
        unshown->question = question(7);
        unshown->loadViewIfNeeded();
        EXPECT_EQ(rows(unshown.get()), QStringList({"header", "loading"}));
        EXPECT_EQ(unshown->title(), "Bình luận");
    }
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(screen);
    ASSERT_TRUE(settled(screen));

    const QStringList firstPage = QStringList{"Bình luận 5", "Bình luận 3"} + comments(17, 12);
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + firstPage + QStringList{"loading"});
    EXPECT_TRUE(screen->isCanLoadMoreData);

    scrollToEnd(screen);
    const QStringList secondPage = comments(11, 6) + comments(4, 4) + comments(2, 2);
    EXPECT_EQ(rows(screen),
              QStringList({"header", "section"}) + firstPage + secondPage + QStringList{"loading"});
    // The third page holds one comment: paging ends and the spinner goes.
    scrollToEnd(screen);
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + firstPage + secondPage + comments(1, 1));
    EXPECT_FALSE(screen->isCanLoadMoreData);
    EXPECT_EQ(screen->lastComment->content, "Bình luận 1");

    // Later appearances keep the list as it is.
    const auto before = screen->commentList;
    screen->beginAppearanceTransition(false, false);
    screen->endAppearanceTransition();
    screen->beginAppearanceTransition(true, false);
    screen->endAppearanceTransition();
    EXPECT_FALSE(screen->isLoadingData);
    EXPECT_EQ(screen->commentList, before);
}

TEST_F(CommentScreenTest, AFullLastPageAsksOnceMoreAndAnEmptyAnswerRemovesTheSpinner) {
    seedComments(7, 8);
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(rows(screen).last(), "loading");
    const auto shown = screen->commentList;
    scrollToEnd(screen);
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + comments(8, 1));
    EXPECT_EQ(screen->commentList, shown);

    // A question nobody has commented on: the empty row, and no spinner.
    QRVQuestionCommentViewController* quiet = openComments(question(8));
    ASSERT_TRUE(settled(quiet));
    EXPECT_EQ(rows(quiet), QStringList({"header", "empty"}));
    expectLabelsReadable(window.get(), 4);
}

TEST_F(CommentScreenTest, APageThatFailsLeavesARowThatAsksAgain) {
    seedComments(7, 10);
    services->documents().switches().failNextCall();
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(settled(screen));
    // Not the empty row: the thread is not known to be empty.
    EXPECT_EQ(rows(screen), QStringList({"header", "failed"}));
    expectLabelsReadable(window.get(), 4);
    tapLastRow(screen);
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + comments(10, 3) + QStringList{"loading"});

    // A later page that fails keeps what is shown; its row asks for that page again.
    services->documents().switches().failNextCall();
    scrollToEnd(screen);
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + comments(10, 3) + QStringList{"failed"});
    tapLastRow(screen);
    ASSERT_TRUE(settled(screen));
    EXPECT_EQ(rows(screen), QStringList({"header", "section"}) + comments(10, 1));
}

TEST_F(CommentScreenTest, TheFooterTurnsIntoTheInputBarWhenASignInIsAnnounced) {
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->viewFooterSignInContainer->isVisible());
    EXPECT_FALSE(screen->footerTextInputView->isVisible());
    // The button fills the footer inside its 10-point margins.
    EXPECT_EQ(screen->btnSignIn->height(), screen->viewFooterSignInContainer->height() - 20);
    // A small title, even in a stack that prefers large ones (the About tab's).
    platform::ui::NavigationBar* bar = screen->navigationController()->navigationBar();
    bar->setPrefersLargeTitles(true);
    EXPECT_FALSE(bar->showsLargeTitle());
    bar->setPrefersLargeTitles(false);

    // The footer's button opens the sign-in scene.
    tap(screen->btnSignIn);
    ASSERT_TRUE(signInScene());
    signInScene()->btnBackTouchUpInside();
    ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == screen; }));

    // An account without a usable name keeps the sign-in footer.
    signInHolding("1000000000000001", "  ");
    platform::NotificationCenter::defaultCenter().post(kQRVNotificationNameAuthSuccess);
    EXPECT_TRUE(screen->viewFooterSignInContainer->isVisible());
    setDisplayName(QString("Lan"));
    EXPECT_TRUE(screen->viewFooterSignInContainer->isVisible()) << "only the notice changes the footer";
    platform::NotificationCenter::defaultCenter().post(kQRVNotificationNameAuthSuccess);
    EXPECT_FALSE(screen->viewFooterSignInContainer->isVisible());
    EXPECT_TRUE(screen->footerTextInputView->isVisible());
}

TEST_F(CommentScreenTest, APostedCommentGoesToTheTopWithoutAskingTheServiceAgain) {
    seedComments(7, 3, {{1, 5}});
    const auto account = signIn("1000000000000002", "Minh");
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(settled(screen));
    EXPECT_TRUE(screen->footerTextInputView->isVisible());
    // Written by someone else meanwhile: a re-query would show it.
    ASSERT_FALSE(services->console().set("QuestionComments", "late",
                                         {{"questionID", 7},
                                          {"pinIndex", 0},
                                          {"content", "Muộn"},
                                          {"createAt", platform::cloud::Timestamp::now()}}));

    QKFooterTextInputBarView* bar = screen->footerTextInputView;
    bar->setText(" Câu này chọn 2 ");
    bar->btnSubmitTouchUpInside();
    // Until the service answers, the spinner stands in for the send button.
    EXPECT_FALSE(bar->_btnSend->isVisible());
    EXPECT_TRUE(bar->_indicatorProcessing->isAnimating());
    ASSERT_TRUE(waitFor([&] { return bar->_btnSend->isVisible(); }));
    EXPECT_FALSE(bar->_indicatorProcessing->isVisible());

    // Above the pinned one, with the device's time; the cursor and the paging stay.
    EXPECT_EQ(rows(screen), QStringList({"header", "section", " Câu này chọn 2 ", "Bình luận 1",
                                         "Bình luận 3", "Bình luận 2"}));
    EXPECT_EQ(screen->lastComment->content, "Bình luận 2");
    const auto posted = screen->commentList.front();
    ASSERT_TRUE(posted->documentID && posted->createAt);
    platform::cloud::DocumentSnapshot stored;
    ASSERT_FALSE(services->console().get("QuestionComments", *posted->documentID, stored));
    ASSERT_TRUE(stored.exists());
    EXPECT_EQ(stored.data().at("questionID").integer(), 7);
    EXPECT_EQ(stored.data().at("content").text(), " Câu này chọn 2 ");
    EXPECT_EQ(stored.data().at("pinIndex").integer(), 0);
    EXPECT_TRUE(stored.data().at("createAt").timestamp());
    const platform::cloud::Fields* author = stored.data().at("user").map();
    ASSERT_TRUE(author);
    EXPECT_EQ(author->at("userID").text(), account->uid());
    EXPECT_EQ(author->at("displayName").text(), "Minh");
}

TEST_F(CommentScreenTest, APostThatFailsGivesItsTextBackToTheBarAndSaysWhy) {
    signIn("1000000000000003", "Hà");
    QRVQuestionCommentViewController* screen = openComments(question(7));
    ASSERT_TRUE(settled(screen));
    QKFooterTextInputBarView* bar = screen->footerTextInputView;
    EXPECT_EQ(bar->textLimit().characters, 4000) << "the service's limit";
    EXPECT_EQ(bar->textLimit().lines, 50) << "the service's limit";
    const QString tooLong = QString(4001, QChar(u'a'));
    struct Case {
        const char* name;
        std::function<void()> before;
        QString text;
        QString message;
    };
    const std::vector<Case> cases = {
        {"the service fails", [&] { services->documents().switches().failNextCall(); }, "Không gửi được",
         QRVQuestionCommentViewController::kPostFailedMessage},
        {"the service is offline", [&] { services->documents().switches().setOffline(true); }, "Ngoại tuyến",
         QRVQuestionCommentViewController::kPostFailedMessage},
        // A bar without the limit (a modified client) sends what the service refuses.
        {"the service refuses the text",
         [&] {
             services->documents().switches().setOffline(false);
             bar->setTextLimit({});
         },
         tooLong, QRVQuestionCommentViewController::kPostRefusedMessage},
        {"the device's disk is full",
         [&] {
             services->documents().switches().failNextCall(platform::cloud::CloudError::storageFull("full"));
         },
         "Đầy", QRVCloudFailure::kStorageFullMessage},
    };
    for (const auto& c : cases) {
        c.before();
        bar->setText(c.text);
        bar->btnSubmitTouchUpInside();
        // Typed while the post runs: the text comes back ahead of it.
        bar->setText("thêm");
        platform::ui::AlertController* alert = nullptr;
        ASSERT_TRUE(waitFor([&] {
            alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
            return alert != nullptr;
        })) << c.name;
        EXPECT_EQ(alert->alertTitle(), "Chưa gửi được bình luận") << c.name;
        EXPECT_EQ(alert->message(), c.message) << c.name;
        EXPECT_TRUE(bar->_btnSend->isVisible()) << c.name;
        EXPECT_EQ(bar->text(), c.text + "\nthêm") << c.name;
        EXPECT_TRUE(bar->_btnSend->isEnabled()) << c.name;
        for (QAbstractButton* ok : alert->view()->findChildren<QAbstractButton*>())
            if (ok->text() == "OK")
                tap(ok);
        ASSERT_TRUE(waitFor([&] { return window->topMostViewController() == screen; })) << c.name;
    }
    EXPECT_EQ(rows(screen), QStringList({"header", "empty"}));
    EXPECT_TRUE(documents("QuestionComments").empty());
}

} // namespace
