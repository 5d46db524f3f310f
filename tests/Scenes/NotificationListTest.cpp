// The in-app notification list over the document database stand-in: which notifications it lists and in which
// order, the spinner and the failure rows, a tap that is counted and followed, the administrators' row
// actions and the row height.
#include "App/AppTestSupport.h"
#include "Common/QRVStoryboard.h"
#include "CustomUI/Cell/QRVIndicatorLoadingTableViewCell.h"
#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVContentPagingCloudFetcher.h"
#include "Managers/QRVNotification.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/Analytics.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/UI/ActivityIndicator.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TextView.h"
#include "QKKit/Extensions/QKDeviceExtensions.h"
#include "QKKit/Extensions/QKLabelExtensions.h"
#include "Scenes/About/QRVAboutViewController.h"
#include "Scenes/LearningScreen/Detail/QRVQuestionDetailViewController.h"
#include "Scenes/LearningScreen/Master/QRVQuestionLearningMasterViewController.h"
#include "Scenes/Notification/QRVNotificationItemEditViewController.h"
#include "Scenes/Notification/QRVNotificationItemTableViewCell.h"
#include "Scenes/Notification/QRVNotificationViewController.h"
#include "support/Screenshots.h"

#include <QPushButton>

namespace {

namespace cloud = platform::cloud;
using platform::ui::UrlOpener;

// Taken once when the binary starts. Every publishAt below is an offset from it, so the order of
// the notifications depends on those offsets, not on when a test runs.
const QDateTime kNow = QDateTime::currentDateTimeUtc();

// A notification as the maker publishes it, with extra or replaced fields.
cloud::Fields published(const QString& title, const QDateTime& publishAt, const cloud::Fields& extra = {}) {
    // publishStatus 1 with isiOS true is the combination the listing test expects to be shown;
    // other documents change one of these fields to check that it is filtered out. createAt is ten
    // minutes before publishAt. The message is built from the title, which lets the editor test
    // check that the message stays unchanged.
    cloud::Fields fields{{"publishStatus", qint64(1)},
                         {"isiOS", true},
                         {"publishAt", cloud::Timestamp::fromDateTime(publishAt)},
                         {"createAt", cloud::Timestamp::fromDateTime(publishAt.addSecs(-600))},
                         {"title", title},
                         {"message", "Nội dung của " + title}};
    // insert_or_assign lets extra replace a default, such as publishStatus or isiOS, as well as
    // add new fields.
    for (const auto& [key, value] : extra)
        fields.insert_or_assign(key, value);
    return fields;
}

class NotificationListTest : public AppTest {
protected:
    // The About screen sits at the root of a QRVNavigationController, so its bell button can open
    // the list on that stack. processEvents lets the window lay out before the test starts.
    void SetUp() override {
        AppTest::SetUp();
        auto about = std::make_unique<QRVAboutViewController>();
        aboutScreen = about.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(about)));
        QCoreApplication::processEvents();
    }

    void publish(const std::vector<std::pair<QString, cloud::Fields>>& documents) {
        // Writes the documents to the console's Notifications collection. The test requires set to
        // return a false value.
        ASSERT_FALSE(services->console().set("Notifications", documents));
    }

    // The list as a learner opens it: the About screen's bar button.
    QRVNotificationViewController* openList() {
        QAbstractButton* bell = button("Thông báo");
        EXPECT_TRUE(bell);
        if (!bell)
            return nullptr;
        tap(bell);
        // Null when the tap did not put the list on top.
        return qobject_cast<QRVNotificationViewController*>(window->topMostViewController());
    }

    // What each row shows: a notification's title, "<spinner>" or "<failed>".
    QStringList shownRows(QRVNotificationViewController* list) {
        QStringList rows;
        platform::ui::TableView* table = list->tableView();
        // Each row is scrolled to the middle before its cell is read, so the row is in view when
        // cellForRow is called.
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
            QCoreApplication::processEvents();
            platform::ui::TableViewCell* cell = table->cellForRow({0, row});
            // A spinner that has stopped shows as "<still spinner>" and an unknown cell as "?", so
            // any unexpected row makes the list comparison fail.
            if (auto* item = qobject_cast<QRVNotificationItemTableViewCell*>(cell))
                rows << item->lblTitle->text();
            else if (auto* spinner = qobject_cast<QRVIndicatorLoadingTableViewCell*>(cell))
                rows << (spinner->indicatorLoading()->isAnimating() ? "<spinner>" : "<still spinner>");
            else if (qobject_cast<QRVLoadFailedTableViewCell*>(cell))
                rows << "<failed>";
            else
                rows << "?";
        }
        return rows;
    }

    bool waitForRows(QRVNotificationViewController* list, int count) {
        // Both conditions are needed: the row count alone can match while a read is still running.
        // For example, with count 1 the single spinner row would match before any data arrives.
        return waitFor(
            [&] { return list->tableView()->numberOfRows(0) == count && list->fetcher()->isDidLoadData; });
    }

    // Reads the analytics log file back and keeps only event entries whose name starts with
    // NOTI_CLICK_LISTING, in the order they were written.
    QList<QJsonObject> listingEvents() const {
        QList<QJsonObject> found;
        for (const QJsonObject& entry :
             platform::cloud::Analytics::readEntries(cloud().analytics().filePath()))
            if (entry.value("type").toString() == "event" &&
                entry.value("name").toString().startsWith("NOTI_CLICK_LISTING"))
                found << entry;
        return found;
    }

    QRVAboutViewController* aboutScreen = nullptr;
};

} // namespace

// Publishes 32 notifications one minute apart, "Tin 00" being the newest, plus five documents that
// must not be listed. Only the first kPageLimit titles are expected.
TEST_F(NotificationListTest, ListsThePublishedNotificationsNewestFirstOnePageOnly) {
    std::vector<std::pair<QString, cloud::Fields>> documents;
    QStringList expected;
    for (int i = 0; i < 32; ++i) {
        // Zero-padded to two digits, e.g. i = 3 gives "Tin 03", so the title order matches the age
        // order.
        const QString title = QString("Tin %1").arg(i, 2, 10, QChar('0'));
        documents.push_back({"pub-" + QString::number(i), published(title, kNow.addSecs(-60 * (i + 1)))});
        if (i < QRVNotificationViewController::kPageLimit)
            expected << title;
    }
    // Newer than every listed one, so that any of them let through would head the list.
    cloud::Fields noPlatform = published("Không cho máy này", kNow.addSecs(-5));
    // Erasing isiOS leaves no platform flag at all, a different case from the document with isiOS
    // false.
    noPlatform.erase("isiOS");
    // Due an hour from now, so it is not yet published. The disabled and review documents use
    // publishStatus 2 and 11 instead of 1.
    documents.push_back({"future", published("Chưa tới giờ", kNow.addSecs(3600))});
    documents.push_back({"disabled", published("Đã tắt", kNow.addSecs(-10), {{"publishStatus", qint64(2)}})});
    documents.push_back(
        {"review", published("Chờ duyệt", kNow.addSecs(-10), {{"publishStatus", qint64(11)}})});
    documents.push_back({"android", published("Chỉ Android", kNow.addSecs(-10), {{"isiOS", false}})});
    documents.push_back({"no-platform", noPlatform});
    publish(documents);

    // Opened without running the event loop, so that the answer has not come yet.
    aboutScreen->btnNotificationTouchUpInside();
    auto* list = qobject_cast<QRVNotificationViewController*>(window->topMostViewController());
    ASSERT_TRUE(list);
    // Before the answer arrives, the table data is a single loading row, and that row is 60 tall.
    ASSERT_EQ(list->tableViewData().size(), 1u);
    EXPECT_TRUE(list->fetcher()->isLoadingData);
    auto* spinner = qobject_cast<QRVIndicatorLoadingTableViewCell*>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->indicatorLoading()->isAnimating());
    EXPECT_EQ(list->tableView()->rectForRow({0, 0}).height(), 60);

    ASSERT_TRUE(waitForRows(list, 30));
    EXPECT_EQ(shownRows(list), expected);
    EXPECT_TRUE(list->fetcher()->isCanLoadMoreData); // a full page, though the list never asks for more
    EXPECT_FALSE(list->fetcher()->isLoadingData);

    // Shown once, the list is not read again while the screen lives.
    publish({{"newest", published("Mới nhất", kNow.addSecs(-1))}});
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    // The wait gives a new read time to land, had one started. The unchanged count and first title
    // show that none did.
    QTest::qWait(50);
    EXPECT_EQ(list->notificationList().size(), 30u);
    EXPECT_EQ(list->notificationList().front()->title, QString("Tin 00"));
}

TEST_F(NotificationListTest, AFailedReadOffersToTryAgainAndTheNextAppearanceReadsAgain) {
    publish({{"a", published("Ưu đãi tháng 5", kNow.addSecs(-120))}});
    // failNextCall fails only the next document read, so the first load fails and each later
    // failure has to be armed again.
    services->documents().switches().failNextCall();
    QRVNotificationViewController* list = openList();
    ASSERT_TRUE(list);
    // waitForRows cannot be used here, because the failure row and the spinner row give the same
    // count of 1.
    ASSERT_TRUE(waitFor([&] { return !list->fetcher()->isLoadingData; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownRows(list), QStringList{"<failed>"});
    auto* failed = qobject_cast<QRVLoadFailedTableViewCell*>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(failed);
    expectLabelReadable(failed->lblMessage);
    // The failure row shows the cell's own kFailureText, and expectLabelReadable checks that the
    // label's text fits.
    EXPECT_EQ(failed->lblMessage->text(), QRVLoadFailedTableViewCell::kFailureText);

    // A tap on the failure row tries again, with the spinner meanwhile.
    services->documents().switches().failNextCall();
    tap(failed);
    // Right after the tap, the data is back to a single row, the spinner, while the retry runs.
    EXPECT_EQ(list->tableViewData().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return !list->fetcher()->isLoadingData; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(shownRows(list), QStringList{"<failed>"});

    // Coming into view again reads again.
    list->beginAppearanceTransition(false, false);
    list->endAppearanceTransition();
    list->beginAppearanceTransition(true, false);
    list->endAppearanceTransition();
    // No failure is armed this time, so the read succeeds and the one published notification is
    // listed.
    ASSERT_TRUE(waitForRows(list, 1));
    EXPECT_EQ(shownRows(list), QStringList{"Ưu đãi tháng 5"});
}

TEST_F(NotificationListTest, ATapIsCountedAndFollowedThroughTheHub) {
    // The licence is stored before the question link is followed, so the pager for otoB2 content
    // can open.
    storeLicense(QRVLicenseType::otoB2);
    // The learning screens' own tests take them out of their storyboard when they end.
    const QRVStoryboard learning(QRVStoryboard::learning);
    // Both learning screens are registered with the learning storyboard, so following the question
    // link can build them.
    learning.registerScreen<QRVQuestionLearningMasterViewController>();
    learning.registerScreen<QRVQuestionDetailViewController>();
    // Published one minute apart, so the rows come in the order web, question, plain: rows 0, 1
    // and 2.
    publish({
        {"doc-web", published("Bài viết", kNow.addSecs(-60),
                              {{"actionType", "QRV_ExternalBrowserRUL"},
                               {"targetURL", "https://example.com/bai-viet"}})},
        {"doc-question", published("Câu hỏi hay", kNow.addSecs(-120),
                                   {{"actionType", "QRV_InternalContent"},
                                    {"contentType", "QRV_Question"},
                                    {"contentID", "12"},
                                    {"documentID", "campaign-12"}})},
        {"doc-plain", published("Chỉ để đọc", kNow.addSecs(-180))},
    });
    QRVNotificationViewController* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(list, 3));
    platform::ui::TableView* table = list->tableView();

    // Row 0 has an external-browser action, so its target URL is recorded by UrlOpener and no
    // screen is pushed.
    tap(table->cellForRow({0, 0}));
    EXPECT_EQ(UrlOpener::openedUrls(), QList<QUrl>{QUrl("https://example.com/bai-viet")});
    tap(table->cellForRow({0, 2}));
    EXPECT_EQ(window->topMostViewController(), list); // no link, nothing opens

    // A question link opens the question on the list's own navigation stack.
    tap(table->cellForRow({0, 1}));
    ASSERT_TRUE(waitFor([&] {
        return qobject_cast<QRVQuestionLearningMasterViewController*>(window->topMostViewController());
    }));
    EXPECT_EQ(window->topMostViewController()->navigationController(), list->navigationController());

    // The events are in tap order: web, plain, then question. Each name is the prefix, then the
    // action type when the document has one, then an id. For example, doc-plain has no action, so
    // its event is NOTI_CLICK_LISTING_doc-plain.
    QStringList names;
    for (const QJsonObject& event : listingEvents())
        names << event.value("name").toString();
    // The document's own "documentID" names it in analytics only.
    EXPECT_EQ(names, QStringList({"NOTI_CLICK_LISTING_QRV_ExternalBrowserRUL_doc-web",
                                  "NOTI_CLICK_LISTING_doc-plain",
                                  "NOTI_CLICK_LISTING_QRV_InternalContent_campaign-12"}));
    EXPECT_EQ(list->notificationList()[1]->documentID, QString("doc-question"));
}

TEST_F(NotificationListTest, OnlyAnAdministratorCanSwipeToEditAndTheEditorWritesTheDocument) {
    publish({{"a", published("Ưu đãi", kNow.addSecs(-60))}});
    QRVNotificationViewController* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(list, 1));
    platform::ui::TableView* table = list->tableView();
    // With nobody signed in, the row offers no actions.
    EXPECT_TRUE(table->rowActions({0, 0}).isEmpty()); // signed out

    signIn(QString("Lan"));
    EXPECT_TRUE(table->rowActions({0, 0}).isEmpty()); // signed in, no administrator

    services->accounts().signOut();
    // Signs in with the first administrator id, the only case in which the two actions appear.
    signIn(QString("Quản trị"), kQRVAdminUserIDs().first());
    const QList<platform::ui::RowAction> actions = table->rowActions({0, 0});
    // Exactly two actions: "Edit Title" on system blue, then "Edit Message" on system green.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0].title, "Edit Title");
    EXPECT_EQ(actions[0].backgroundColor, platform::ui::Color::system(platform::ui::SystemColor::SystemBlue));
    EXPECT_EQ(actions[1].title, "Edit Message");
    EXPECT_EQ(actions[1].backgroundColor,
              platform::ui::Color::system(platform::ui::SystemColor::SystemGreen));

    // A swipe reveals them; a row that is no longer there opens nothing.
    actions[0].handler({0, 5});
    QTest::qWait(50);
    EXPECT_EQ(window->topMostViewController(), list);
    // rectForRow is in content coordinates, so the content offset is subtracted before mapping to
    // the window. The drag starts 20 points inside the row's right edge and moves 220 points left.
    const QRect row = table->rectForRow({0, 0}).toRect().translated(-table->contentOffset().toPoint());
    const QPoint from = table->viewport()->mapTo(window.get(), QPoint(row.right() - 20, row.center().y()));
    drag(from, from - QPoint(220, 0));
    QList<QPushButton*> shown;
    // The list is rebuilt on each try, so it holds exactly the rowAction buttons visible at the
    // moment the count reaches two.
    ASSERT_TRUE(waitFor([&] {
        shown.clear();
        for (QPushButton* b : table->findChildren<QPushButton*>("rowAction"))
            if (b->isVisible())
                shown << b;
        return shown.size() == 2;
    }));
    EXPECT_EQ(shown[0]->text(), "Edit Title");
    EXPECT_EQ(shown[1]->text(), "Edit Message");
    tap(shown[0]);
    QRVNotificationItemEditViewController* editor = nullptr;
    ASSERT_TRUE(waitFor([&] {
        editor = qobject_cast<QRVNotificationItemEditViewController*>(window->topMostViewController());
        return editor != nullptr;
    }));
    // The editor opens titled "Update noti title", with the notification's current title filled
    // in.
    EXPECT_EQ(editor->title(), "Update noti title");
    EXPECT_EQ(editor->txvInput->text(), "Ưu đãi");

    // Spaces only: nothing is sent; a text with spaces around it goes as typed, to the real document.
    editor->txvInput->setText("   ");
    tap(editor->btnSubmit);
    // The wait gives a submit time to show its alert, had one gone out. The editor still being on
    // top shows that nothing was sent.
    QTest::qWait(100);
    EXPECT_EQ(window->topMostViewController(), editor);
    editor->txvInput->setText(" Ưu đãi mới ");
    tap(editor->btnSubmit);
    platform::ui::AlertController* alert = nullptr;
    ASSERT_TRUE(waitFor([&] {
        alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
        return alert != nullptr;
    }));
    EXPECT_EQ(alert->alertTitle(), "Success");
    // Read back from the console: the title is stored exactly as typed, surrounding spaces
    // included, and the message is still the one published() built.
    cloud::DocumentSnapshot stored;
    services->console().get("Notifications", "a", stored);
    EXPECT_EQ(stored.data().at("title").text(), " Ưu đãi mới ");
    EXPECT_EQ(stored.data().at("message").text(), "Nội dung của Ưu đãi");
    EXPECT_EQ(editor->txvInput->text(), " Ưu đãi mới "); // the screen changes nothing locally
    saveScreenshot(window.get(), "notification-editor.png");
}

TEST_F(NotificationListTest, TheRowIsAsTallAsItsTitleAndMessageNeed) {
    // The title label's width: the screen width minus 130. The list test checks that each title
    // label has this width, so the heights measured here apply to the real cells.
    const qreal width = QKDeviceExtensions::screenSize().width() - 130;
    // Measures a label with no line limit at the given width. An absent text measures as 0 tall,
    // which the "no texts" case relies on.
    const auto measured = [width](const std::optional<QString>& text, const QFont& font) {
        platform::ui::Label label;
        label.setFont(font);
        label.setNumberOfLines(0);
        return QKLabelExtensions::sizeWithText(&label, text, width).height();
    };
    const QString longTitle =
        "Lịch thi sát hạch lái xe hạng B2 tháng này đã được cập nhật, hãy xem ngay để chuẩn "
        "bị thật tốt cho ngày thi của bạn";
    struct Case {
        const char* name;
        std::optional<QString> title;
        std::optional<QString> message;
        int titleLines; // 2 stands for several
    };
    const Case cases[] = {
        {"one line each", QString("Ưu đãi"), QString("Giảm 10% học phí"), 1},
        {"a title of several lines", longTitle, QString("Giảm 10% học phí"), 2},
        {"no message", QString("Ưu đãi"), std::nullopt, 1},
        {"no texts", std::nullopt, std::nullopt, 0},
    };
    std::vector<std::pair<QString, cloud::Fields>> documents;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // Built from an empty snapshot, with title and message set directly, so only these two
        // fields feed cellHeight.
        auto notification = std::make_shared<QRVNotification>(cloud::DocumentSnapshot(
            "Notifications", "n", std::make_shared<const cloud::Fields>(cloud::Fields{})));
        notification->title = c.title;
        notification->message = c.message;
        const qreal titleHeight = measured(c.title, QRVNotificationItemTableViewCell::titleFont());
        // The row height is title height plus message height plus 60. With no title, the title
        // part is 0.
        EXPECT_EQ(QRVNotificationItemTableViewCell::cellHeight(notification),
                  titleHeight + measured(c.message, QRVNotificationItemTableViewCell::messageFont()) + 60)
            << c.name;
        // The height of one line of the title font, measured from a single letter.
        const qreal oneLine = measured(QString("Ư"), QRVNotificationItemTableViewCell::titleFont());
        if (c.titleLines < 2) {
            EXPECT_EQ(titleHeight, c.titleLines * oneLine) << c.name;
        } else {
            // The long title must take more than two lines.
            EXPECT_GT(titleHeight, 2 * oneLine) << c.name;
        }

        // Each case is one minute older than the one before, so the list shows the cases in array
        // order. An absent title is published as empty, then its field is erased, so the document
        // has no title field at all.
        cloud::Fields fields = published(c.title.value_or(""), kNow.addSecs(-60 * int(i + 1)));
        if (!c.title)
            fields.erase("title");
        if (c.message)
            fields["message"] = *c.message;
        else
            fields.erase("message");
        documents.push_back({QString("case-%1").arg(i), fields});
    }
    // Given a string instead of a notification, cellHeight returns 0.
    EXPECT_EQ(QRVNotificationItemTableViewCell::cellHeight(QString("no notification")), 0);

    // In the list, each row gives its texts the room they need.
    publish(documents);
    QRVNotificationViewController* list = openList();
    ASSERT_TRUE(list);
    ASSERT_TRUE(waitForRows(list, int(std::size(cases))));
    for (int row = 0; row < int(std::size(cases)); ++row) {
        list->tableView()->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Middle, false);
        QCoreApplication::processEvents();
        auto* cell = qobject_cast<QRVNotificationItemTableViewCell*>(list->tableView()->cellForRow({0, row}));
        ASSERT_TRUE(cell);
        // Matches the width used by measured, so the heights checked above are the ones these
        // cells lay out with.
        EXPECT_EQ(cell->lblTitle->width(), int(width)) << cases[row].name;
        expectLabelReadable(cell->lblTitle, 0.5);
        expectLabelReadable(cell->lblMessage, 0.5);
        expectLabelReadable(cell->lblPublishTime, 0.5);
    }
}
