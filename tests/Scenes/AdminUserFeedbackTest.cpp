// The administrators' feedback review over the service stand-in: opened from the menu, it reads the newest
// thirty documents once and shows each one's description and picture; only an administrator may read it and
// swipe a row to delete, a row goes by its document when the delete answers, and a failed delete keeps it.
#include "App/AppTestSupport.h"
#include "CustomUI/Cell/QRVLoadFailedTableViewCell.h"
#include "CustomUI/View/QRVNavigationController.h"
#include "Managers/QRVAdminUserIDs.h"
#include "Managers/QRVDataProviderManager.h"
#include "Managers/QRVUserFeedback.h"
#include "Platform/Cloud/AccountService.h"
#include "Platform/Cloud/DocumentFile.h"
#include "Platform/Cloud/DocumentStore.h"
#include "Platform/Cloud/FileStore.h"
#include "Platform/Cloud/Timestamp.h"
#include "Platform/UI/AlertController.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/Label.h"
#include "Platform/UI/TableView.h"
#include "Platform/UI/TableViewCell.h"
#include "Scenes/Admin/QRVAdminMasterViewController.h"
#include "Scenes/Admin/QRVAdminUserFeedbackItemTableViewCell.h"
#include "Scenes/Admin/QRVAdminUserFeedbackViewController.h"
#include "support/Screenshots.h"

#include <QLabel>
#include <QPushButton>

namespace {

namespace cloud = platform::cloud;
using Screen = QRVAdminUserFeedbackViewController;
using Cell = QRVAdminUserFeedbackItemTableViewCell;

cloud::Timestamp at(int minute) {
    return cloud::Timestamp::fromMicroseconds(1700000000000000LL + minute * 60000000LL);
}

// A feedback document as the form stores it.
cloud::Fields feedback(int minute, const QString& content, const std::optional<QString>& imageURL = {}) {
    cloud::Fields fields{{"createAt", at(minute)},
                         {"invocationType", "screenshotCapture"},
                         {"reportType", "bug"},
                         {"systemName", "iOS"},
                         {"systemVersion", "17.4"},
                         {"screenSize", "390.0x844.0"},
                         {"deviceModel", "iPhone14,5"},
                         {"appVersion", "2.3.1"},
                         {"licenseType", "B2"},
                         {"content", content},
                         {"email", "lan.nguyen@example.com"}};
    if (imageURL)
        fields.insert_or_assign("imageURL", *imageURL);
    return fields;
}

class AdminUserFeedbackTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        auto menu = std::make_unique<QRVAdminMasterViewController>();
        this->menu = menu.get();
        window->setRootViewController(std::make_unique<QRVNavigationController>(std::move(menu)));
        QCoreApplication::processEvents();
    }

    void signInAsAdministrator() { signIn(QString("Quản trị"), kQRVAdminUserIDs().first()); }

    void seed(const std::vector<std::pair<QString, cloud::Fields>>& documents) {
        ASSERT_FALSE(services->console().set("UserFeedbacks", documents));
    }
    QStringList storedIDs() {
        std::vector<cloud::DocumentSnapshot> found;
        EXPECT_FALSE(services->console().query(cloud::Query("UserFeedbacks"), found));
        QStringList ids;
        for (const auto& document : found)
            ids << document.id();
        ids.sort();
        return ids;
    }

    // A picture the file store holds, at the address it hands out.
    QString storedPicture(const QString& name, const QColor& colour) {
        const QString folder = QDir(services->files().root()).filePath("UserFeedbacks");
        QDir().mkpath(folder);
        QPixmap picture(78, 168);
        picture.fill(colour);
        const QString path = QDir(folder).filePath(name);
        EXPECT_TRUE(picture.save(path, "JPG"));
        return QUrl::fromLocalFile(path).toString();
    }

    // The feedback screen as the menu opens it, once its read has answered.
    Screen* openFromMenu() {
        platform::ui::TableView* table = menu->tableView();
        for (int section = 0; section < table->numberOfSections(); ++section)
            for (int row = 0; row < table->numberOfRows(section); ++row) {
                table->scrollToRow({section, row}, platform::ui::TableView::ScrollPosition::Middle, false);
                QCoreApplication::processEvents();
                platform::ui::TableViewCell* cell = table->cellForRow({section, row});
                if (cell && cell->textLabel()->text() == "User Feedback Review")
                    tap(cell);
            }
        Screen* screen = waitForTop<Screen>();
        if (screen)
            waitFor([] { return !platform::ui::Application::isNetworkActivityIndicatorVisible(); });
        QCoreApplication::processEvents();
        return screen;
    }

    static QStringList listedIDs(const Screen* screen) {
        QStringList ids;
        for (const auto& record : screen->feedbackList)
            ids << record->documentID.value_or("?");
        return ids;
    }

    Cell* cellAt(Screen* screen, int row) {
        screen->tableView->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        return qobject_cast<Cell*>(screen->tableView->cellForRow({0, row}));
    }

    // The row's "Delete" as a person reaches it: a swipe to the left, then the revealed button.
    QPushButton* swipeToDelete(Screen* screen, int row) {
        platform::ui::TableView* table = screen->tableView;
        table->scrollToRow({0, row}, platform::ui::TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        const QRect rect = table->rectForRow({0, row}).toRect().translated(-table->contentOffset().toPoint());
        const QPoint from =
            table->viewport()->mapTo(window.get(), QPoint(rect.right() - 20, rect.top() + 60));
        drag(from, from - QPoint(200, 0));
        QPushButton* shown = nullptr;
        waitFor([&] {
            for (QPushButton* b : table->findChildren<QPushButton*>("rowAction"))
                if (b->isVisible() && b->text() == "Delete")
                    shown = b;
            return shown != nullptr;
        });
        return shown;
    }

    platform::ui::AlertController* waitForAlert() {
        platform::ui::AlertController* alert = nullptr;
        waitFor([&] {
            alert = qobject_cast<platform::ui::AlertController*>(window->topMostViewController());
            return alert != nullptr;
        });
        return alert;
    }

    QRVAdminMasterViewController* menu = nullptr;
};

TEST_F(AdminUserFeedbackTest, TheNewestThirtyAreReadOnceWithTheirTextsAndOnlyTheirOwnPictures) {
    // Thirty-one documents, "f01" the oldest; three carry a picture address: the store's, a local file's,
    // and another scheme's.
    const QString outside = home.filePath("outside.jpg");
    QPixmap red(20, 20);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(outside, "JPG"));
    std::vector<std::pair<QString, cloud::Fields>> documents;
    for (int i = 1; i <= 31; ++i) {
        std::optional<QString> picture;
        if (i == 31)
            picture = storedPicture("shot.jpg", QColor(40, 120, 220));
        else if (i == 30)
            picture = QUrl::fromLocalFile(outside).toString();
        else if (i == 29)
            picture = QString("ftp://example.com/shot.jpg");
        QString content = QString("Câu hỏi số %1 có đáp án sai, mong nhóm kiểm tra lại giúp.").arg(i);
        if (i == 31) // lines of its own and an address too long for one line
            content += "\nXem thêm:\nhttps://example.com/gop-y/cau-hoi-31-dap-an-sai-va-giai-thich-chua-ro";
        documents.push_back({QString("f%1").arg(i, 2, 10, QChar('0')), feedback(i, content, picture)});
    }
    seed(documents);
    signInAsAdministrator();

    Screen* screen = openFromMenu();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 30; }));
    QStringList expected;
    for (int i = 31; i >= 2; --i)
        expected << QString("f%1").arg(i, 2, 10, QChar('0'));
    EXPECT_EQ(listedIDs(screen), expected);
    EXPECT_EQ(screen->title(), "User Feedback Review");

    Cell* first = cellAt(screen, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->lblContent->text(), screen->feedbackList[0]->adminDescription());
    EXPECT_TRUE(first->lblContent->text().contains("Content: Câu hỏi số 31"));
    EXPECT_TRUE(first->lblContent->text().contains("Email: lan.nguyen@example.com"));
    ASSERT_TRUE(waitFor([&] { return !first->imgImage->pixmap().isNull(); }));
    const QImage shown = first->imgImage->pixmap().toImage();
    EXPECT_NEAR(shown.pixelColor(shown.width() / 2, shown.height() / 2).blue(), 220, 8); // JPEG
    expectLabelsReadable(window.get(), 2);
    // The row is as tall as its picture box or its text, whichever is taller, and nothing is cut.
    EXPECT_GE(first->height(), Cell::kPictureSize.height());
    EXPECT_LE(first->lblContent->sizeThatFits(first->lblContent->width()).height(),
              first->lblContent->height());
    // The pointer rests on the list, where the person tapped, not on the bar's back button.
    QTest::mouseMove(window->windowHandle(), QPoint(200, 500));
    saveScreenshot(window.get(), "admin-feedback-review.png");

    // A local file outside the store, another scheme, or no address: no picture, the text all the same.
    for (int row : {1, 2, 3}) {
        Cell* cell = cellAt(screen, row);
        ASSERT_TRUE(cell);
        QTest::qWait(50);
        EXPECT_TRUE(cell->imgImage->pixmap().isNull()) << row;
        EXPECT_FALSE(cell->lblContent->text().isEmpty());
    }

    // Coming back to the screen reads nothing again: a newer document stays away.
    seed({{"f32", feedback(32, "Mới")}});
    menu->navigationController()->pushViewController(std::make_unique<platform::ui::ViewController>(), false);
    QCoreApplication::processEvents();
    menu->navigationController()->popViewController(false);
    QTest::qWait(100);
    EXPECT_EQ(listedIDs(screen).first(), "f31");
    EXPECT_EQ(screen->tableView->numberOfRows(0), 30);
}

TEST_F(AdminUserFeedbackTest, NobodyElseReadsItSwipesItOrDeletesFromIt) {
    seed({{"f1", feedback(1, "Một")}});
    for (bool signedIn : {false, true}) {
        SCOPED_TRACE(signedIn ? "a learner" : "nobody signed in");
        if (signedIn)
            signIn(QString("Lan"));
        Screen* screen = openFromMenu();
        ASSERT_TRUE(screen);
        // The service refuses the read; the list says why and offers to read again, with nothing to delete.
        ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 1; }));
        screen->tableView->scrollToRow({0, 0}, platform::ui::TableView::ScrollPosition::Top, false);
        QCoreApplication::processEvents();
        auto* failed = qobject_cast<QRVLoadFailedTableViewCell*>(screen->tableView->cellForRow({0, 0}));
        ASSERT_TRUE(failed);
        EXPECT_EQ(failed->lblReason->text(), "Missing or insufficient permissions.");
        EXPECT_TRUE(failed->lblReason->isVisible());
        EXPECT_TRUE(screen->tableView->rowActions({0, 0}).isEmpty());
        if (!signedIn)
            saveScreenshot(window.get(), "admin-feedback-refused.png");
        tapBack();
        ASSERT_TRUE(waitFor([&] { return top() == menu; }));
    }
    // Called directly, the service refuses the delete and says why.
    auto record = std::make_shared<QRVUserFeedback>(cloud::DocumentSnapshot("UserFeedbacks", "f1", nullptr));
    std::optional<std::pair<bool, std::optional<cloud::CloudError>>> answer;
    QRVDataProviderManager::deleteUserFeedback(record,
                                               [&](bool ok, auto error) { answer.emplace(ok, error); });
    ASSERT_TRUE(waitFor([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->first);
    ASSERT_TRUE(answer->second);
    EXPECT_EQ(answer->second->localizedDescription(), "Missing or insufficient permissions.");
    EXPECT_EQ(storedIDs(), QStringList({"f1"}));

    // An administrator's rows each offer the system's "Delete".
    services->accounts().signOut();
    signInAsAdministrator();
    Screen* screen = openFromMenu();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 1; }));
    const QList<platform::ui::RowAction> actions = screen->tableView->rowActions({0, 0});
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions[0].title, "Delete");
    EXPECT_EQ(actions[0].style, platform::ui::RowAction::Style::Destructive);
}

TEST_F(AdminUserFeedbackTest, RowsGoByTheirDocumentWhenTheDeleteAnswersAndAFailedDeleteKeepsItsRow) {
    seed({{"a", feedback(1, "Cũ nhất")}, {"b", feedback(2, "Giữa")}, {"c", feedback(3, "Mới nhất")}});
    signInAsAdministrator();
    Screen* screen = openFromMenu();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 3; }));
    ASSERT_EQ(listedIDs(screen), QStringList({"c", "b", "a"}));

    // Three deletes in flight, swiped at rows 0, 1 and 0 again: each answer removes its own document, so
    // "a" stays although its row moved up, and the second answer for "c" finds nothing left to remove.
    const auto deleteAt = [&](int row) { screen->tableView->rowActions({0, row}).first().handler({0, row}); };
    deleteAt(0);
    deleteAt(1);
    deleteAt(0);
    ASSERT_TRUE(waitFor([&] { return storedIDs() == QStringList({"a"}); }));
    ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 1; }));
    QTest::qWait(50);
    EXPECT_EQ(listedIDs(screen), QStringList({"a"}));
    EXPECT_EQ(cellAt(screen, 0)->lblContent->text(), screen->feedbackList[0]->adminDescription());

    // A delete the service fails: the row stays, and the alert says why.
    QPushButton* remove = swipeToDelete(screen, 0);
    ASSERT_TRUE(remove);
    services->documents().switches().failNextCall(cloud::CloudError::unavailable());
    tap(remove);
    platform::ui::AlertController* alert = waitForAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->alertTitle(), "Failed");
    EXPECT_EQ(alert->message(), cloud::CloudError::unavailable().localizedDescription());
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
    EXPECT_EQ(listedIDs(screen), QStringList({"a"}));
    EXPECT_EQ(screen->tableView->numberOfRows(0), 1);
    EXPECT_EQ(storedIDs(), QStringList({"a"}));
    saveScreenshot(window.get(), "admin-feedback-delete-failed.png");
    tap(button("OK"));
    ASSERT_TRUE(waitFor([&] { return top() == screen; }));

    // Deleting the last row leaves an empty table, which says there is no feedback.
    EXPECT_FALSE(screen->lblEmpty->isVisible());
    remove = swipeToDelete(screen, 0);
    ASSERT_TRUE(remove);
    tap(remove);
    ASSERT_TRUE(waitFor([&] { return screen->tableView->numberOfRows(0) == 0; }));
    EXPECT_TRUE(storedIDs().isEmpty());
    EXPECT_TRUE(screen->feedbackList.empty());
    EXPECT_TRUE(screen->lblEmpty->isVisible());
}

// With no feedback at all the screen says so instead of showing a blank page; the menu above it has its title.
TEST_F(AdminUserFeedbackTest, NoFeedbackIsSaidAndTheMenuHasItsTitle) {
    signInAsAdministrator();
    EXPECT_EQ(menu->title(), QRVAdminMasterViewController::kTitle);
    Screen* screen = openFromMenu();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(waitFor([&] { return screen->didRead; }));
    ASSERT_TRUE(screen->lblEmpty);
    EXPECT_TRUE(screen->lblEmpty->isVisible());
    EXPECT_EQ(screen->lblEmpty->text(), Screen::kNoFeedback);
    EXPECT_TRUE(screen->tableView->rect().contains(
        QRect(screen->lblEmpty->mapTo(screen->tableView, QPoint()), screen->lblEmpty->size())));
    expectLabelsReadable(window.get(), 1);
    saveScreenshot(window.get(), "admin-feedback-none.png");
}

} // namespace
